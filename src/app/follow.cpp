/*
 * Finds a team's row by a linear scan and turns a row into a scroll offset that centres it, held
 * within the board's pages.
 */
#include "app/follow.h"

#include <algorithm>

std::optional<size_t> boardRow(const Standings& standings, uint32_t team) {
  const auto at = std::find_if(standings.rows.begin(), standings.rows.end(),
                               [team](const StandingsRow& row) { return row.team == team; });
  if (at == standings.rows.end()) return std::nullopt;
  return static_cast<size_t>(at - standings.rows.begin());
}

size_t followOffset(size_t row, size_t teams, size_t pageRows) {
  const size_t above = pageRows > 0 ? (pageRows - 1) / 2 : 0;
  const size_t lastOffset = teams > pageRows ? teams - pageRows : 0;
  // With 55 teams and 10 page rows, above is 4 and the last offset is 45: row 2 gives 0, row 50
  // gives 45.
  return std::min(row - std::min(row, above), lastOffset);
}
