// Works out the standings of a contest at any moment, by its rules: `at(cursor)` gives the
// standings after the first `cursor` runs, sorted and ranked, as if they were replayed from
// scratch. The contest may grow meanwhile (runs appended, verdicts changed), and the engine
// is told so.
//
// Only what changed is scored again: the teams whose runs lie between the cursor of the
// standings made last and the new one, and those a changed run belongs to; a jump over many
// runs replays every team. Runs of different teams never affect each other, so the cells
// come out as a replay from scratch leaves them.
//
// Two teams may share a user id. All runs of that id go to the one of them that stands
// first on the board made last (before any board, the first of them in the file), so which
// of them holds the runs can change from one board to the next as it is re-sorted: the
// contest's runs of a shared id are all re-scored for the team that holds them now. The
// ceremony (reveal.h) and the chart's history keep the same rule.
#ifndef STANDINGS_STANDINGS_STANDINGS_ENGINE_H_
#define STANDINGS_STANDINGS_STANDINGS_ENGINE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "contest/contest.h"
#include "standings/contest_index.h"
#include "standings/first_solves.h"
#include "standings/possible_ranks.h"
#include "standings/ranking.h"
#include "standings/rules.h"
#include "standings/standings.h"

class StandingsEngine {
 public:
  // `contest` must outlive the engine. Makes no standings yet.
  StandingsEngine(const Contest& contest, Rules rules);

  // The standings made last.
  const Standings& standings() const { return standings_; }
  const Rules& rules() const { return rules_; }
  // The contest's runs by team, made at the first need: a replay that stays at the board as
  // loaded never needs them.
  const ContestIndex& index();

  // The board as loaded: no run applied and nothing replayed, so the footer minute is 0 even
  // where at(0) would show the contest's length (a contest without runs).
  const Standings& loaded();

  // The standings after the first `cursor` runs (held within 0 and the runs a cursor can
  // count).
  const Standings& at(int32_t cursor);

  // The contest has more runs than before, after the ones it had; they take part from the
  // next at() on.
  void runsAdded();
  // The verdict of the run at `position` changed (its team and problem did not).
  void runChanged(uint32_t position);

  // Each row's best and worst final rank of the standings made last, were every cell pending
  // there to come out either way (possible_ranks.h); a row with nothing pending on the board
  // keeps its rank when no other team has anything pending either. By row.
  std::vector<RankRange> possibleRanks();

  // Whether the board lists only some teams, ranked among themselves: a non-zero mark by
  // team for each team it lists; empty for every team. Takes effect with the next board.
  void setBoardTeams(std::vector<uint8_t> onBoard);

 private:
  void replayAll(uint32_t applied);
  void rescoreGroup(size_t group, uint32_t applied);
  void clearTeam(uint32_t team);
  void takeOwners();
  void findLastCounted();
  void sortAndRank();
  uint32_t lastCursor() const;

  void makeIndex();

  const Contest& contest_;
  const Rules rules_;
  std::unique_ptr<ContestIndex> index_;
  std::unique_ptr<FirstSolveIndex> firstSolves_;
  TeamOrder order_;  // the board order of the standings made last
  BulkVector<TeamTotals> totals_;
  // Each team's last counted run and acceptance among those applied; -1 with none.
  std::vector<int64_t> lastSubmission_;
  std::vector<int64_t> lastSuccess_;
  std::vector<uint8_t> pending_;  // by team: a cell is pending
  std::vector<uint32_t> owner_;   // by group: the team that holds its runs
  std::vector<uint8_t> stale_;    // by group: to be scored again whatever the cursor
  std::vector<uint32_t> staleGroups_;
  std::vector<uint32_t> visitStamp_;  // by group: the at() that last visited it
  uint32_t visits_ = 0;
  int64_t scoredTo_ = -1;  // the runs the cells hold; -1 before any replay
  std::vector<uint8_t> onBoard_;
  Standings standings_;
};

#endif  // STANDINGS_STANDINGS_STANDINGS_ENGINE_H_
