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
// Only runs of known teams and problems take part, scored by the kernel (scoring.h) as the
// replay scores them. The ceremony starts from the board as loaded, as the replay does: a user
// id that two teams share gives its runs to the one of them that stands first there (by
// name), and it keeps them, since a team with runs never stands below one without
// (standings_engine.h states the rule).
#ifndef STANDINGS_STANDINGS_REVEAL_H_
#define STANDINGS_STANDINGS_REVEAL_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "contest/final_results.h"
#include "standings/contest_index.h"
#include "standings/ranking.h"
#include "standings/rules.h"
#include "standings/standings.h"

// How many teams get each medal, by rank: 1..gold, then up to gold + silver, then up to
// gold + silver + bronze. Rank 1 is also the winner.
struct Medals {
  int32_t gold = 4;
  int32_t silver = 4;
  int32_t bronze = 4;
};

enum class Medal { kNone, kBronze, kSilver, kGold };
Medal medalForRank(int32_t rank, const Medals& medals);

class Reveal {
 public:
  // `contest` must outlive the reveal. Starts at the frozen board. With `results` (by the
  // contest's teams and problems), pending cells are revealed to them.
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

  // Each false, changing nothing, at its end.
  bool forward();
  bool back();
  void toStart();
  void toEnd();

  // The board as it stands: rows sorted and ranked, cells with their pending marks, each
  // problem's first solve among the runs applied, and the footer minute; no summaries.
  const Standings& standings();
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
    TeamScore scoreBefore;  // the team's
    uint32_t acceptingRun;  // the run that solved the cell; kNoRun if none did
    int32_t acceptTime;     // its time, in seconds
  };
  static constexpr uint32_t kNoRun = UINT32_MAX;

  // Applies a run by the contest's rules; true when it solved the cell.
  bool solves(const Run& run, Cell& cell) const;
  void findFirstSolves();
  std::optional<Mismatch> findMismatch() const;
  void moveTeam(size_t from, size_t to);
  void findLowestPending(ptrdiff_t from);
  int32_t rankAt(size_t row) const;
  TeamTotals totalsOf(uint32_t team) const;
  Cell& cellOf(uint32_t team, int32_t problem);

  const Contest& contest_;
  std::unique_ptr<ContestIndex> index_;
  const int32_t freezeTime_;
  const Medals medals_;
  const size_t problems_;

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
  TeamOrder order_;
  size_t hiddenRuns_ = 0;
  size_t unjudged_ = 0;
  std::optional<FinalCells> results_;
  std::optional<Mismatch> mismatch_;
  std::vector<FirstSolve> frozenFirstSolves_;  // by problem, on the frozen board
  ptrdiff_t lowest_ = -1;  // the row of the lowest pending cell; -1 with none
  std::vector<Done> done_;
  bool dirty_ = true;
  // The cells as they stand live here, so that the board is not copied for each drawing.
  Standings standings_;
};

#endif  // STANDINGS_STANDINGS_REVEAL_H_
