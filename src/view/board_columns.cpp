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
bool placeProblems(size_t problems, size_t room, size_t first, BoardColumns& columns) {
  // The last page has a mark before it and none after it.
  if (room < 1 + kProblemColumns) return false;
  const size_t lastPage = (room - 1) / kProblemColumns;
  const size_t lastFirst = problems - std::min(lastPage, problems);
  first = std::min(first, lastFirst);
  size_t shown = 0;
  if (first == 0) {
    shown = (room - 1) / kProblemColumns;  // a mark after them only
  } else if (first == lastFirst) {
    shown = problems - first;
  } else {
    if (room < 2 + kProblemColumns) return false;
    shown = (room - 2) / kProblemColumns;  // a mark on either side
  }
  columns.firstProblem = first;
  columns.problems = std::min(shown, problems - first);
  columns.moreBefore = first > 0;
  columns.moreAfter = first + columns.problems < problems;
  return true;
}

}  // namespace

size_t rankColumns(size_t teams) { return std::max<size_t>(3, digits(teams)); }

BoardColumns fitBoard(const BoardShape& shape, size_t windowColumns, size_t firstProblem) {
  BoardColumns columns;
  columns.rankColumns = rankColumns(shape.teams);
  columns.nameColumns = shape.nameColumns;
  // A mark is an arrow and the places moved: at most the teams' count less one.
  const size_t moveColumns = shape.moveMarks ? 2 + digits(shape.teams) : 0;
  const size_t named = columns.rankColumns + 1 + shape.nameColumns + 1;
  const auto tail = [](size_t moves) {
    return std::max(kTotalsHeadingColumns, kTotalsColumns + moves);
  };
  const uint64_t whole =
      uint64_t{named} + uint64_t{shape.problems} * kProblemColumns + tail(moveColumns);
  if (whole <= windowColumns) {
    columns.problems = shape.problems;
    columns.moveColumns = moveColumns;
    return columns;
  }
  // Cut: the move marks give way only when not one problem column would show beside them.
  for (const size_t moves : {moveColumns, size_t{0}}) {
    if (named + tail(moves) > windowColumns) continue;
    if (placeProblems(shape.problems, windowColumns - named - tail(moves), firstProblem,
                      columns)) {
      columns.moveColumns = moves;
      return columns;
    }
  }
  // Not one problem column: the name gives up room, down to a column, so that the rank and
  // the totals stay.
  columns.problems = 0;
  const size_t fixed = columns.rankColumns + 2 + kTotalsHeadingColumns;
  const size_t left = windowColumns > fixed ? windowColumns - fixed : 0;
  columns.nameColumns = std::max<size_t>(1, std::min(shape.nameColumns, left));
  return columns;
}

size_t lastFirstProblem(const BoardShape& shape, size_t windowColumns) {
  return fitBoard(shape, windowColumns, SIZE_MAX).firstProblem;
}

size_t tableColumns(const BoardColumns& columns) {
  return columns.rankColumns + 1 + columns.nameColumns + 1 + (columns.moreBefore ? 1 : 0) +
         columns.problems * kProblemColumns + (columns.moreAfter ? 1 : 0) +
         std::max(kTotalsHeadingColumns, kTotalsColumns + columns.moveColumns);
}
