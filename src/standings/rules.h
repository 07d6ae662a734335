// The scoring rules of a contest, stated once: what a verdict counts as, the minute an
// acceptance is scored at, the penalty for each rejection before it, and how teams equal in
// solved problems and penalty are told apart, worked out from the contest's own scoring rules
// (contest/scoring_rules.h); the engine applies whichever it is given.
#ifndef STANDINGS_STANDINGS_RULES_H_
#define STANDINGS_STANDINGS_RULES_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "contest/contest.h"

// kPending: no outcome known yet (a submission not judged); it counts as unsolved.
enum class VerdictClass : uint8_t { kAcceptance, kRejection, kNotCounted, kPending };

struct Rules {
  // By index into Contest::verdicts.
  std::vector<VerdictClass> verdictClasses;
  // Seconds to the scored minute: rounded up (run logs) or down (feeds).
  bool acceptanceRoundsUp = true;
  int32_t penaltyPerRejection = 20;  // minutes
  // Teams equal in solved count and penalty: the earlier last acceptance first, and a rank
  // shared only when that is equal too. Otherwise they share a rank and stand by name.
  bool tieOnLastAcceptance = false;

  VerdictClass classOf(const Run& run) const {
    return run.verdict < verdictClasses.size() ? verdictClasses[run.verdict]
                                               : VerdictClass::kNotCounted;
  }
  int32_t acceptanceMinute(int32_t seconds) const;
};

// A run log's verdicts, compared byte for byte: "OK" accepts; "CE", "IG" and "IN" are not
// counted; any other text, the empty one included, is a rejection.
VerdictClass classifyVerdict(std::string_view verdict);

// Seconds to a run log's acceptance minute: rounded up for times of 0 and more; negative
// times follow the same truncating formula (-30 gives 1, -90 gives 0).
int32_t acceptanceMinute(int32_t seconds);

// The rules the contest's source gave it (Contest::scoring): a verdict without a judgement
// pending, the others by classifyVerdict or by their flags; the minute rounded up or down,
// its penalty, its tie rule.
Rules rulesFor(const Contest& contest);

#endif  // STANDINGS_STANDINGS_RULES_H_
