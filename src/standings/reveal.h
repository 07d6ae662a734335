// The awards ceremony as a cursor over reveal steps, as the replay is a cursor over runs.
//
// At the freeze time the public board stops: runs at or after it are hidden, and so are runs
// without a judgement yet; the rest are applied by the contest's rules, in the order the runs
// have. A team's problem that was not solved before the freeze and has hidden runs is
// pending. A step takes the lowest row on the board with a pending cell and reveals its
// leftmost pending cell: that cell's hidden runs are applied in order, or, where the final
// results are known from elsewhere (a final scoreboard, the full feed), the cell is set to
// its final result; a team that solved climbs. Every step can be taken back exactly.
//
// Each step names the awards it settled (awards.h): the medals and the winner of the rows it
// made final, a revealed solve that is its problem's first once no earlier run of that
// problem is still hidden, and, when asked for, each group's best team once no other team of
// the group can still reach it. Medals and group winners settled at the freeze are named
// with the first step; a first solve the frozen board shows settled was never a secret, and
// is only listed with every award.
//
// Only runs of known teams and problems take part, scored by the kernel (scoring.h) as the
// replay scores them. The ceremony starts from the board as loaded, as the replay does: a user
// id that two teams share gives its runs to the one of them that stands first there (by
// name), and it keeps them, since a team with runs never stands below one without
// (standings_engine.h states the rule). A board of some teams only (a group's) ranks them
// among themselves and reveals only their results.
#ifndef STANDINGS_STANDINGS_REVEAL_H_
#define STANDINGS_STANDINGS_REVEAL_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "contest/contest.h"
#include "contest/final_results.h"
#include "standings/awards.h"
#include "standings/contest_index.h"
#include "standings/possible_ranks.h"
#include "standings/ranking.h"
#include "standings/rules.h"
#include "standings/standings.h"

struct RevealOptions {
  int32_t freezeTime = 0;  // seconds
  Medals medals;
  // The final results, by the contest's teams and problems; none: the hidden runs' verdicts.
  std::optional<FinalCells> results;
  // The teams on the board: a non-zero mark by team; empty for every team.
  std::vector<uint8_t> onBoard;
  bool groupWinners = false;  // name each group's best team
};

class Reveal {
 public:
  // `contest` must outlive the reveal. Starts at the frozen board.
  Reveal(const Contest& contest, Rules rules, RevealOptions options);
  Reveal(const Contest& contest, Rules rules, int32_t freezeTime, Medals medals,
         std::optional<FinalCells> results = std::nullopt);

  // Runs without a judgement in the pending cells: a ceremony cannot reveal them without
  // the final results.
  size_t unjudgedRuns() const { return unjudged_; }

  // Where the final results given do not fit the frozen board, the first such team and
  // problem (in the contest's order) and what is wrong, in words; empty when they fit.
  struct Mismatch {
    uint32_t team = 0;
    int32_t problem = 0;
    std::string what;
  };
  const std::optional<Mismatch>& resultsMismatch() const { return mismatch_; }

  // One cell revealed, and what it did.
  struct Step {
    uint32_t team = 0;
    int32_t problem = 0;
    Cell before;  // the cell as the frozen board showed it
    Cell after;   // the cell revealed
    int32_t rankFrom = 0;
    int32_t rankTo = 0;
    size_t rowFrom = 0;  // the team's row before and after
    size_t rowTo = 0;
    // finalFrom() before and after the step: the step made the rows between final.
    size_t finalFromBefore = 0;
    size_t finalFromAfter = 0;
  };

  size_t stepCount() const { return pendingProblem_.size(); }  // the pending cells at the freeze
  size_t step() const { return done_.size(); }
  bool atEnd() const { return lowest_ < 0; }
  // The step taken last; none at the frozen board.
  std::optional<Step> lastStep() const;
  int32_t freezeTime() const { return freezeTime_; }
  size_t hiddenRuns() const { return hiddenRuns_; }
  const Medals& medals() const { return medals_; }

  // The awards the step taken last named (with nothing to reveal at all, those of the frozen
  // board, which is then the end), in the order they are told: medals from the lowest rank
  // up and the winner, first solves by problem, group winners by group.
  std::vector<Award> stepAwards() const;
  // Every award settled so far: the first solves the frozen board showed settled, then those
  // named, in the order they were named.
  std::vector<Award> awardsSoFar() const;

  // Each false, changing nothing, at its end.
  bool forward();
  bool back();
  void toStart();
  void toEnd();

  // The board as it stands: rows sorted and ranked, cells with their pending marks, each
  // problem's first solve among the runs applied, and the footer minute; no summaries.
  const Standings& standings();
  // Each row's best and worst final rank as the board stands, with every result not yet
  // revealed to come out either way (possible_ranks.h): a pending cell solved at its first
  // hidden run, after the rejections it shows. By row.
  std::vector<RankRange> possibleRanks();

  // The row revealed next, or the one revealed last when nothing is left; what a view keeps
  // in sight.
  size_t focusRow() const;
  // The first final row: from there down every rank is settled. A row is final when neither
  // it nor any row below it has a pending cell, and no row above it that shares its rank has
  // one either (that team could solve and leave it a rank lower).
  size_t finalFrom() const;

 private:
  // What a step changed, to take it back and to tell it.
  struct Done {
    uint32_t team;
    uint32_t pending;  // the cell revealed, by its place among the pending cells
    uint32_t rowFrom;
    uint32_t rowTo;
    int32_t rankFrom;
    int32_t rankTo;
    uint32_t finalFromBefore;
    TeamScore scoreBefore;   // the team's
    FirstSolve firstBefore;  // the problem's first solve
    uint32_t awardsBegin;    // where its awards begin in named_
  };

  void makeFrozenBoard(const std::vector<uint8_t>& onBoard);
  bool solves(const Run& run, Cell& cell) const;
  std::optional<Mismatch> findMismatch() const;
  void moveTeam(size_t from, size_t to);
  void findLowestPending(ptrdiff_t from);
  int32_t rankAt(size_t row) const;
  TeamTotals totalsOf(uint32_t team) const;
  TeamTotals bestTotalsOf(uint32_t team) const;
  Cell& cellOf(uint32_t team, int32_t problem);
  // A pending cell's first hidden run, as the order of solves compares it.
  std::pair<int32_t, uint32_t> firstHidden(uint32_t pending) const;

  // The awards the board now settles that are not named yet, appended to named_; the first
  // step looks at every problem and group, a later one at those of the cell it revealed.
  void nameAwards(const Done& done, bool everything);
  void nameMedals(size_t first, size_t end);
  void nameFirstSolve(int32_t problem);
  void nameGroupWinners(uint32_t group);

  const Contest& contest_;
  std::unique_ptr<ContestIndex> index_;
  const int32_t freezeTime_;
  const Medals medals_;
  const size_t problems_;
  const bool groupWinners_;

  // The pending cells in team-major order, so that each team's are together and left to
  // right: each one's problem, its cell as frozen, and where its hidden runs (in run order)
  // start in hiddenRunList_.
  BulkVector<int32_t> pendingProblem_;
  BulkVector<Cell> frozenCell_;
  BulkVector<uint32_t> hiddenStart_;  // one more than the pending cells
  BulkVector<uint32_t> hiddenRunList_;
  // Per team: where its pending cells end, and how many of them are not revealed yet. A
  // team's cells are revealed left to right, so its next one is the end minus those left.
  BulkVector<uint32_t> pendingEnd_;
  BulkVector<uint32_t> pendingLeft_;
  BulkVector<TeamScore> scores_;
  TeamOrder order_;  // the teams on the board
  size_t hiddenRuns_ = 0;
  size_t unjudged_ = 0;
  std::optional<FinalCells> results_;
  std::optional<Mismatch> mismatch_;
  std::vector<FirstSolve> firstSolves_;  // by problem, as the board stands
  ptrdiff_t lowest_ = -1;                // the row of the lowest pending cell; -1 with none
  std::vector<Done> done_;

  // Awards. Each problem's pending cells not yet revealed, by their first hidden run, so
  // that a first solve is known to be settled; the step each problem's first solve and each
  // group's winners were named at (-1: not yet); the groups of each team that give winners.
  std::vector<std::set<std::pair<std::pair<int32_t, uint32_t>, uint32_t>>> unrevealed_;
  std::vector<int64_t> firstNamedAt_;
  std::vector<int64_t> groupNamedAt_;
  std::vector<std::vector<uint32_t>> groupTeams_;  // by group: its teams on the board
  std::vector<Award> named_;                       // in the order named
  std::vector<Award> knownFirsts_;                 // the first solves settled on the frozen board

  bool dirty_ = true;
  // The cells as they stand live here, so that the board is not copied for each drawing.
  Standings standings_;
};

#endif  // STANDINGS_STANDINGS_REVEAL_H_
