// Works out the standings of a contest at any moment, by its rules: `at(cursor)` replays the
// first `cursor` runs from scratch and gives the standings they make, sorted and ranked.
//
// Two teams may share a user id. A run of that id goes to the one that stands first in the
// board order of the standings made last (before any, the order of the contest's teams), so
// which of them gets a run can change from one step to the next as the board is re-sorted.
// This is the only place that rule is applied.
#ifndef STANDINGS_STANDINGS_STANDINGS_ENGINE_H_
#define STANDINGS_STANDINGS_STANDINGS_ENGINE_H_

#include <cstdint>
#include <vector>

#include "contest/contest.h"
#include "standings/ranking.h"
#include "standings/rules.h"
#include "standings/runs_by_user.h"
#include "standings/standings.h"
#include "standings/team_index.h"

class StandingsEngine {
 public:
  // `contest` must outlive the engine. Makes no standings yet.
  StandingsEngine(const Contest& contest, Rules rules);

  // The standings made last.
  const Standings& standings() const { return standings_; }
  const Rules& rules() const { return rules_; }

  // The board as loaded: no run applied and nothing replayed, so the footer minute is 0 even
  // where at(0) would show the contest's length (a contest without runs).
  const Standings& loaded();

  // The standings after the first `cursor` runs (held within 0 and the runs an int counts).
  const Standings& at(int32_t cursor);

 private:
  void replay(size_t applied);
  void findFirstSolves(size_t applied);
  void sortAndRank();

  const Contest& contest_;
  const Rules rules_;
  TeamOrder order_;  // the board order of the standings made last
  BulkVector<TeamTotals> totals_;
  TeamIndex teamIndex_;
  RunsByUser runsByUser_;
  // Each user id's first acceptance of each problem (of ids that name a team), by problem
  // and then in run order: problem p's stand from acceptanceStart_[p] to
  // acceptanceStart_[p + 1]. With each, the earliest (then first in the file) of its problem's
  // acceptances up to it: the first solve at a cursor is that of the last one before it.
  struct Acceptance {
    uint32_t run;
    int32_t time;
    int32_t userId;
    uint32_t earliest;  // index of the earliest acceptance of the problem up to this one
  };
  BulkVector<Acceptance> acceptances_;
  std::vector<uint32_t> acceptanceStart_;
  BulkVector<uint8_t> visited_;
  Standings standings_;
};

#endif  // STANDINGS_STANDINGS_STANDINGS_ENGINE_H_
