// The order in which teams are listed and the rank shown beside each: more problems solved
// first, then less penalty, then the name byte by byte (unsigned, no case folding, no locale).
#ifndef STANDINGS_STANDINGS_RANKING_H_
#define STANDINGS_STANDINGS_RANKING_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/contest_state.h"

// True when `a` is listed before `b`. A strict weak ordering; teams equal in all three keys
// are equivalent.
bool teamPrecedes(const Team& a, const Team& b);

// Sorts `state.teams` in place by teamPrecedes. Not stable: teams equal in all three keys
// may come out in either order (they always share a rank).
void sortTeams(ContestState& state);

// The competition rank of row `row` of sorted teams, given the rank of the row above
// (ignored for row 0): tied teams share the rank of the first of them, and the next team
// that differs takes its row number counted from 1.
int32_t competitionRank(const TeamList& sorted, size_t row, int32_t rankAbove);

#endif  // STANDINGS_STANDINGS_RANKING_H_
