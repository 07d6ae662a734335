// The awards ceremony as a cursor over reveal steps, as the replay is a cursor over runs.
//
// At the freeze time the public board stops: runs at or after it are hidden, the rest are
// applied by the contest's rules, in the order the runs have. A team's problem that was not
// solved before the freeze and has hidden runs is pending. A step takes the lowest row on the
// board with a pending cell and reveals its leftmost pending cell: that cell's hidden runs are
// applied in order, and a team that solved climbs. Every step can be taken back exactly.
//
// A run goes to the first team in the contest with its user id (the board is re-sorted at
// every step, and a ceremony must not hand a run to another team when it is played back).
#ifndef STANDINGS_STANDINGS_REVEAL_H_
#define STANDINGS_STANDINGS_REVEAL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "contest/contest.h"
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
  // `contest` must outlive the reveal. Starts at the frozen board.
  Reveal(const Contest& contest, const Rules& rules, int32_t freezeTime, Medals medals);

  // One cell revealed, and what it did.
  struct Step {
    uint32_t team = 0;
    int32_t problem = 0;
    Cell before;         // the cell as the frozen board showed it
    Cell after;          // the cell revealed
    int32_t rankFrom = 0;
    int32_t rankTo = 0;
    size_t rowFrom = 0;  // the team's row before and after
    size_t rowTo = 0;
    // The first final row before and after the step: rows from there down have no pending
    // cell in them or below them, and the step made the rows between final.
    size_t finalFromBefore = 0;
    size_t finalFromAfter = 0;
  };

  size_t stepCount() const { return steps_; }  // the pending cells at the freeze
  size_t step() const { return done_.size(); }
  const Step* lastStep() const { return done_.empty() ? nullptr : &done_.back(); }
  int32_t freezeTime() const { return freezeTime_; }
  size_t hiddenRuns() const { return hiddenRuns_; }
  const Medals& medals() const { return medals_; }

  // Each false, changing nothing, at its end.
  bool forward();
  bool back();
  void toStart();
  void toEnd();

  // The board as it stands: rows sorted and ranked, cells with their pending marks.
  const Standings& standings();
  // The row revealed next, or the one revealed last when nothing is left; what a view keeps
  // in sight.
  size_t focusRow() const;
  // The first final row.
  size_t finalFrom() const { return lowest_ < 0 ? 0 : static_cast<size_t>(lowest_) + 1; }

 private:
  struct Totals;
  void apply(const Run& run, Cell& cell, Totals& totals) const;
  void moveTeam(size_t from, size_t to);
  void findLowestPending(ptrdiff_t from);
  int32_t rankAt(size_t row) const;
  TeamTotals totalsOf(uint32_t team) const;

  const Contest& contest_;
  const Rules& rules_;
  const int32_t freezeTime_;
  const Medals medals_;
  const size_t problems_;

  // Per cell (team-major): the cell as frozen, then as it stands.
  BulkVector<Cell> cells_;
  // The hidden runs of each pending cell, in run order: cell c's stand from hiddenStart_ of
  // its place among the pending cells; a cell not pending has none.
  BulkVector<uint32_t> hiddenRuns_list_;
  BulkVector<uint32_t> pendingOf_;  // per cell: its place among the pending cells + 1, or 0
  BulkVector<uint32_t> hiddenStart_;
  BulkVector<uint8_t> revealed_;    // per pending cell
  BulkVector<int32_t> pendingLeft_;  // per team
  struct Totals {
    int32_t solvedCount = 0;
    int64_t penalty = 0;
    int32_t lastAccept = -1;
  };
  BulkVector<Totals> totals_;
  TeamOrder order_;
  size_t steps_ = 0;
  size_t hiddenRuns_ = 0;
  ptrdiff_t lowest_ = -1;  // the row of the lowest pending cell; -1 with none
  std::vector<Step> done_;
  std::vector<Totals> totalsBefore_;  // of each step's team, for taking it back
  bool dirty_ = true;
  Standings standings_;
};

#endif  // STANDINGS_STANDINGS_REVEAL_H_
