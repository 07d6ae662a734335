#include "view/board_columns.h"

#include <algorithm>
#include <cstdint>

namespace {

size_t digits(size_t value) {
  size_t count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

// Problem columns in `room` columns, starting at `first` (held within the last page); false
// when not even one fits beside its marks.
bool placeProblems(const BoardShape& shape, size_t room, size_t first, BoardColumns& columns) {
  const size_t problems = shape.problems;
  const auto width = [&shape](size_t p) { return problemColumns(shape.problemColumns, p); };
  // The last page has a mark before it and none after it.
  if (room < 1) return false;
  size_t lastFirst = problems;
  for (size_t taken = 0; lastFirst > 0 && taken + width(lastFirst - 1) <= room - 1;) {
    taken += width(--lastFirst);
  }
  if (lastFirst == problems) return false;
  first = std::min(first, lastFirst);
  size_t shown = 0;
  if (first == lastFirst) {
    shown = problems - first;
  } else {
    // A mark after them, and one before them unless they start at the first.
    const size_t marks = first == 0 ? 1 : 2;
    if (room < marks) return false;
    for (size_t taken = 0;
         first + shown < problems && taken + width(first + shown) <= room - marks;) {
      taken += width(first + shown++);
    }
    if (shown == 0) return false;
  }
  columns.firstProblem = first;
  columns.problems = shown;
  columns.moreBefore = first > 0;
  columns.moreAfter = first + shown < problems;
  return true;
}

// The organisation column in `free` columns beside the names (BoardColumns's fields).
void placeOrganizations(const BoardShape& shape, size_t free, BoardColumns& columns) {
  const size_t names = std::min(shape.nameColumns, kRoomyName);
  const size_t organizations = std::min(shape.organizationColumns, kWidestOrganization);
  if (organizations > 0 && free > names + 1) {
    const size_t room = std::min(organizations, free - names - 1);
    if (room >= std::min(organizations, kNarrowestOrganization)) {
      columns.organizationColumns = room;
      return;
    }
  }
  if (shape.countryColumns > 0 && free >= names + 1 + shape.countryColumns) {
    columns.organizationColumns = shape.countryColumns;
    columns.countries = true;
  }
}

}  // namespace

size_t tailColumns(size_t rangeColumns, size_t moveColumns) {
  // The header's "Prob" and "Time" reach two columns past the row's totals, the possible
  // ranks of both end together, and the move marks follow the row's.
  if (rangeColumns == 0) return std::max(kTotalsHeadingColumns, kTotalsColumns + moveColumns);
  return kTotalsHeadingColumns + rangeColumns + moveColumns;
}

size_t rankColumns(size_t teams) { return std::max<size_t>(3, digits(teams)); }

BoardColumns fitBoard(const BoardShape& shape, size_t windowColumns, size_t firstProblem) {
  BoardColumns columns;
  columns.rankColumns = rankColumns(shape.teams);
  columns.problemColumns = shape.problemColumns;
  columns.rangeColumns = shape.rangeColumns;
  // A mark is an arrow and the places moved: at most the teams' count less one.
  const size_t moveColumns = shape.moveMarks ? 2 + digits(shape.teams) : 0;
  const size_t spaces = columns.rankColumns + 2;  // the rank's, and a space after the name
  const auto tail = [&shape](size_t moves) { return tailColumns(shape.rangeColumns, moves); };
  uint64_t allProblems = 0;
  for (size_t p = 0; p < shape.problems; ++p) {
    allProblems += problemColumns(shape.problemColumns, p);
  }
  const size_t narrowest = std::min(shape.nameColumns, kNarrowestName);
  // Every problem in sight, the names as wide as the room left allows: with the move marks
  // where there is room for them, else without.
  for (const size_t moves : {moveColumns, size_t{0}}) {
    const uint64_t taken = spaces + allProblems + tail(moves);
    if (taken + narrowest > windowColumns) continue;
    const auto free = static_cast<size_t>(windowColumns - taken);
    placeOrganizations(shape, free, columns);
    const size_t organization =
        columns.organizationColumns == 0 ? 0 : columns.organizationColumns + 1;
    columns.nameColumns = std::min(shape.nameColumns, free - organization);
    columns.problems = shape.problems;
    columns.moveColumns = moves;
    return columns;
  }
  // Scrolled: the move marks give way only when not one problem column would show beside
  // them.
  columns.nameColumns = narrowest;
  const size_t named = spaces + narrowest;
  for (const size_t moves : {moveColumns, size_t{0}}) {
    if (named + tail(moves) > windowColumns) continue;
    if (placeProblems(shape, windowColumns - named - tail(moves), firstProblem, columns)) {
      columns.moveColumns = moves;
      return columns;
    }
  }
  // Not one problem column: the name gives up room, down to a column, so that the rank and
  // the totals stay.
  columns.problems = 0;
  const size_t fixed = columns.rankColumns + 2 + tail(0);
  const size_t left = windowColumns > fixed ? windowColumns - fixed : 0;
  columns.nameColumns = std::max<size_t>(1, std::min(narrowest, left));
  return columns;
}

size_t lastFirstProblem(const BoardShape& shape, size_t windowColumns) {
  return fitBoard(shape, windowColumns, SIZE_MAX).firstProblem;
}

size_t tableColumns(const BoardColumns& columns) {
  size_t problems = 0;
  for (size_t p = columns.firstProblem; p < columns.firstProblem + columns.problems; ++p) {
    problems += problemColumns(columns.problemColumns, p);
  }
  const size_t organization = columns.organizationColumns == 0 ? 0 : columns.organizationColumns + 1;
  return columns.rankColumns + 1 + columns.nameColumns + 1 + organization +
         (columns.moreBefore ? 1 : 0) + problems + (columns.moreAfter ? 1 : 0) +
         tailColumns(columns.rangeColumns, columns.moveColumns);
}
