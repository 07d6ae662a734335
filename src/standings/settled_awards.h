// The awards a board has settled at its moment, whatever the moment: those no result still to
// come can take back, for the exports (the ceremony names its own, step by step: reveal.h).
//
// - Medals and the winner: at the contest's end only (every run applied, the contest over),
//   to a team with a solve whose best and worst possible final rank (possible_ranks.h) give
//   the same medal; the winner's worst rank is 1.
// - First to solve a problem: its first solve, once no run of the problem without an outcome
//   came before it (one that came later can only solve it later).
// - Group winners: for each group that gives a winner (awardingGroups) with teams on the
//   board, its teams ranked among themselves, the best with a solve; at the contest's end,
//   once none of them has a pending cell and no other team of the group can still reach
//   them.
#ifndef STANDINGS_STANDINGS_SETTLED_AWARDS_H_
#define STANDINGS_STANDINGS_SETTLED_AWARDS_H_

#include <cstdint>
#include <vector>

#include "contest/contest.h"
#include "standings/awards.h"
#include "standings/contest_index.h"
#include "standings/possible_ranks.h"
#include "standings/rules.h"
#include "standings/standings.h"

// A run of the board's moment whose outcome is not known.
struct UnknownRun {
  bool present = false;
  int32_t time = 0;   // seconds
  uint32_t run = 0;   // its place among the contest's runs
};

// What the runs applied leave unknown, beyond the board's cells.
struct PendingRuns {
  // By team: its totals with every pending cell of its own solved at its first run without an
  // outcome (after the rejections counted before it); its totals as they stand where it has
  // no pending cell. Empty: every team's as it stands.
  std::vector<TeamTotals> best;
  // By problem: its earliest run without an outcome; none where every one is known.
  std::vector<UnknownRun> earliest;
};

// The pending state of the runs `standings` applied, from the index of the contest it was
// made of.
PendingRuns pendingRunsOf(const ContestIndex& index, const Standings& standings);

// True when the board stands at the contest's end: every run applied and the contest over
// (a run log always is; a feed once its state says it ended).
bool contestOverAt(const Contest& contest, const Standings& standings);

// The awards settled on `standings`, given each row's possible ranks (by row) and the runs'
// pending state: medals and the winner from the top row down, then first solves by problem,
// then group winners by group (tied winners in board order).
std::vector<Award> settledAwards(const Contest& contest, const Standings& standings,
                                 const std::vector<RankRange>& ranks, const PendingRuns& pending,
                                 const Rules& rules, const Medals& medals);

#endif  // STANDINGS_STANDINGS_SETTLED_AWARDS_H_
