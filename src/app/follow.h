// Following a team: where the full-screen view scrolls so that the team's row stays in
// sight as the board changes under it (steps, jumps, play, a resized window).
#ifndef STANDINGS_APP_FOLLOW_H_
#define STANDINGS_APP_FOLLOW_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "standings/standings.h"

// The row of `team` in board order; none when the board does not list it.
std::optional<size_t> boardRow(const Standings& standings, uint32_t team);

// The scroll offset that shows team row `row` of `teams` in the middle of `pageRows` rows
// (just above the middle when they are even), held within the first and the last page, so
// that near either end of the board the row stands nearer that edge.
size_t followOffset(size_t row, size_t teams, size_t pageRows);

#endif  // STANDINGS_APP_FOLLOW_H_
