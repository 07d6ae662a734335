// The ranks a team can still finish at while some results are not known (a board frozen for
// a ceremony, or a live contest in its freeze): its best, with every pending cell of its own
// solved (at its first pending run) and every other team's not, and its worst, the other way
// round. Exact: solving a pending cell only ever takes a team ahead, and solving it at its
// first pending run takes it furthest.
#ifndef STANDINGS_STANDINGS_POSSIBLE_RANKS_H_
#define STANDINGS_STANDINGS_POSSIBLE_RANKS_H_

#include <cstdint>
#include <vector>

#include "standings/rules.h"
#include "standings/scoring.h"

struct RankRange {
  int32_t best = 1;
  int32_t worst = 1;
};

// For each team i of a board, from its totals as they stand (`now[i]`) and in its best case
// (`best[i]`), the competition ranks it can finish at among the board's teams.
std::vector<RankRange> possibleRanks(const std::vector<TeamTotals>& now,
                                     const std::vector<TeamTotals>& best, const Rules& rules);

#endif  // STANDINGS_STANDINGS_POSSIBLE_RANKS_H_
