// What the exports carry of a board besides its rows and cells, worked out by the standings
// layer: each row's possible final ranks and the awards settled at its moment. The writers
// take them as given; a writer given none carries none (its rows' own ranks stand in for
// the possible ones where a format always has them).
#ifndef STANDINGS_EXPORT_BOARD_FACTS_H_
#define STANDINGS_EXPORT_BOARD_FACTS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "standings/awards.h"
#include "standings/possible_ranks.h"
#include "standings/standings.h"

struct BoardFacts {
  // Each row's best and worst final rank (possible_ranks.h), by row; empty: not known.
  std::vector<RankRange> possibleRanks;
  // The awards settled at the board's moment (settled_awards.h); none: the exports carry no
  // awards at all.
  std::optional<std::vector<Award>> awards;
};

// A row's possible ranks: as the facts give them, else its own rank.
inline RankRange possibleRanksOf(const BoardFacts& facts, size_t row, int32_t rank) {
  return row < facts.possibleRanks.size() ? facts.possibleRanks[row] : RankRange{rank, rank};
}

// The settled awards by team, each team's in the order they were given: a board has tens of
// thousands of rows and a few dozen awards.
class AwardsByTeam {
 public:
  explicit AwardsByTeam(const BoardFacts& facts) {
    if (!facts.awards) return;
    for (const Award& award : *facts.awards) byTeam_.push_back(award);
    std::stable_sort(byTeam_.begin(), byTeam_.end(),
                     [](const Award& a, const Award& b) { return a.team < b.team; });
  }

  // The awards of `team`, as [first, last).
  std::pair<const Award*, const Award*> of(uint32_t team) const {
    const auto range = std::equal_range(
        byTeam_.begin(), byTeam_.end(), Award{AwardKind::kWinner, team},
        [](const Award& a, const Award& b) { return a.team < b.team; });
    return {byTeam_.data() + (range.first - byTeam_.begin()),
            byTeam_.data() + (range.second - byTeam_.begin())};
  }

 private:
  std::vector<Award> byTeam_;
};

// True when a cell on the board is pending: submissions without a judgement, not solved.
inline bool boardHasPendingCell(const Standings& standings) {
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  return std::any_of(standings.rows.begin(), standings.rows.end(), [&](const StandingsRow& row) {
    const Cell* cells = standings.cellsOf(row.team);
    return std::any_of(cells, cells + problems, [](const Cell& cell) { return cell.pending != 0; });
  });
}

#endif  // STANDINGS_EXPORT_BOARD_FACTS_H_
