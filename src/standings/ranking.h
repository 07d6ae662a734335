// The order in which teams are listed and the rank shown beside each: more problems solved
// first, then less penalty, then (where the rules say so) the earlier last acceptance, then
// the name byte by byte (unsigned, no case folding, no locale). The scoring kernel's other
// half (scoring.h): nothing else orders or ranks teams.
#ifndef STANDINGS_STANDINGS_RANKING_H_
#define STANDINGS_STANDINGS_RANKING_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "contest/contest.h"
#include "standings/rules.h"
#include "standings/scoring.h"
#include "standings/standings.h"

// Ranks on totals alone: -1 when `a` stands ahead of `b` whatever their names, 1 when behind,
// 0 when they share a rank.
int compareTotals(const TeamTotals& a, const TeamTotals& b, const Rules& rules);

inline bool sameRank(const TeamTotals& a, const TeamTotals& b, const Rules& rules) {
  return compareTotals(a, b, rules) == 0;
}

// True when a team with totals `a` and name `nameA` is listed before one with `b`, `nameB`.
// A strict weak ordering; teams equal in every key are equivalent.
bool teamPrecedes(const TeamTotals& a, std::string_view nameA, const TeamTotals& b,
                  std::string_view nameB, const Rules& rules);

// Sorts `order` (indexes into `teams` and `totals`) into ranking order, from the order it is
// in. Not stable: teams equal in every key may come out in either order (they always share a
// rank), as std::sort leaves them from the order given.
using TeamOrder = BulkVector<uint32_t>;
void sortTeams(TeamOrder& order, const TeamList& teams, const BulkVector<TeamTotals>& totals,
               const Rules& rules);

// The row a team on row `row` of a sorted `order` moves up to once its totals have improved
// to `now` (every other team as before): above every row it now precedes, which, the board
// being in order, are the rows from some row down to its own. `totalsOf(team)` gives a
// team's totals. Found by bisection, and the order rotated to put it there.
template <class TotalsOf>
size_t climb(TeamOrder& order, size_t row, const TeamTotals& now, const TeamList& teams,
             const Rules& rules, const TotalsOf& totalsOf) {
  const uint32_t team = order[row];
  const std::string& name = teams[team].name;
  const auto begin = order.begin();
  const auto to = std::partition_point(begin, begin + static_cast<std::ptrdiff_t>(row),
                                       [&](uint32_t other) {
                                         return !teamPrecedes(now, name, totalsOf(other),
                                                              teams[other].name, rules);
                                       });
  std::rotate(to, begin + static_cast<std::ptrdiff_t>(row),
              begin + static_cast<std::ptrdiff_t>(row) + 1);
  return static_cast<size_t>(to - begin);
}

// The rows of a board: the teams of the sorted `order` that `onBoard` admits (every team
// when it is null; else those with a non-zero mark, by team), each with its competition rank
// among them: tied rows share the first one's.
template <class TotalsOf>
void rankRows(const TeamOrder& order, const Rules& rules, const TotalsOf& totalsOf,
              BulkVector<StandingsRow>& rows, const std::vector<uint8_t>* onBoard = nullptr) {
  rows.resize(onBoard == nullptr ? order.size() : 0);
  size_t count = 0;
  TeamTotals above;
  for (const uint32_t team : order) {
    if (onBoard != nullptr && (*onBoard)[team] == 0) continue;
    const TeamTotals totals = totalsOf(team);
    int32_t rank = static_cast<int32_t>(std::min<size_t>(count + 1, INT32_MAX));
    if (count > 0 && sameRank(above, totals, rules)) rank = rows[count - 1].rank;
    const StandingsRow row{team, rank, totals.solvedCount, totals.penalty, totals.lastAccept};
    if (onBoard == nullptr) {
      rows[count] = row;
    } else {
      rows.push_back(row);
    }
    above = totals;
    ++count;
  }
}

#endif  // STANDINGS_STANDINGS_RANKING_H_
