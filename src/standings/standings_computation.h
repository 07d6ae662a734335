// Rebuilds the standings as they stood after the first N runs: every team's cells and
// totals, the last counted submission, the last counted acceptance and the footer minute.
// Every call starts from scratch; there is no incremental update.
#ifndef STANDINGS_STANDINGS_STANDINGS_COMPUTATION_H_
#define STANDINGS_STANDINGS_STANDINGS_COMPUTATION_H_

#include <cstdint>
#include <string_view>

#include "state/contest_state.h"

// "OK" accepts; "CE", "IG" and "IN" are not counted at all; any other text, the empty one
// included, is a rejection. Compared byte for byte.
enum class VerdictClass { kAcceptance, kRejection, kNotCounted };
VerdictClass classifyVerdict(std::string_view verdict);

// Seconds to the minute of an acceptance: rounded up for times of 0 and more; negative times
// follow the same truncating formula (-30 gives 1, -90 gives 0).
int32_t acceptanceMinute(int32_t seconds);

// Applies runs 0..runCount-1 (runCount within 0..runs.size()). A run on a problem outside
// 0..problemCount-1 is passed over like a run that is not counted. Teams are found by user id,
// the first with the id in the present order of `teams`.
void recomputeStandings(ContestState& state, int32_t runCount);

#endif  // STANDINGS_STANDINGS_STANDINGS_COMPUTATION_H_
