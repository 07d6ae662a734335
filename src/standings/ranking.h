// The order in which teams are listed and the rank shown beside each: more problems solved
// first, then less penalty, then (where the rules say so) the earlier last acceptance, then
// the name byte by byte (unsigned, no case folding, no locale).
#ifndef STANDINGS_STANDINGS_RANKING_H_
#define STANDINGS_STANDINGS_RANKING_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "contest/contest.h"
#include "standings/rules.h"

// What the order compares of a team besides its name.
struct TeamTotals {
  int32_t solvedCount = 0;
  int32_t penalty = 0;
  int32_t lastAccept = -1;  // the scored minute of the last acceptance; -1 with none
};

// Ranks on totals alone: teams that tie here share a rank whatever their names.
bool sameRank(const TeamTotals& a, const TeamTotals& b, const Rules& rules);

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

#endif  // STANDINGS_STANDINGS_RANKING_H_
