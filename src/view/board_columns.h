// How the board's columns share the width of a window in the full-screen view. The rank, the
// name and the totals (problems solved and penalty) always stay. The name column takes the
// room the problems leave, up to the widest name; to bring every problem column into sight
// it gives way down to 16 columns (names cut with a mark), and then the marks of who moved
// give way. Where the problems still do not all fit, the names keep 16 columns and the
// problem columns that do not fit are scrolled sideways, with a mark at each cut edge behind
// which more of them are. Nothing is stretched when the window is wider than the board.
// Files and pipes keep the layout of their own (standings_screen.h).
//
// Where every problem is in sight and the names keep 22 columns (their widest, if less),
// each team's organisation has a column of its own after the name: the organisations' names
// (up to 30 columns, cut with a mark down to 12), else the countries' codes. So the
// organisation gives way before any problem, move mark or name below 22 columns does. A
// column of each team's possible final ranks, when shown, stays as the totals do.
//
// A row of the view: the rank right-justified in its columns, a space, the name in its
// columns, a space, the organisation in its columns and a space when it has them, then
// "<" (or a space) when problem columns are hidden before the first shown, each problem's
// columns (four, or one more than its widest cell text: a cell never touches the one before
// it), ">" (or a space) when more are hidden after the last, the totals in 5 and 6 columns,
// the possible ranks right-justified in two more than their columns, and the move mark.
// When not even one problem column fits, the name gives up room so that the rank and the
// totals stay.
#ifndef STANDINGS_VIEW_BOARD_COLUMNS_H_
#define STANDINGS_VIEW_BOARD_COLUMNS_H_

#include <cstddef>
#include <vector>

// What a board needs room for.
struct BoardShape {
  size_t teams = 0;
  size_t problems = 0;
  size_t nameColumns = 22;  // the names' own: the widest name, at least 22
  bool moveMarks = false;   // a column for the marks of who moved
  // By problem, the columns of its cells, the separating space included; empty: four each.
  std::vector<size_t> problemColumns;
  // The organisations' widest name and the countries' widest code; 0: none has one.
  size_t organizationColumns = 0;
  size_t countryColumns = 0;
  // The column of possible final ranks: as wide as its widest text or its heading, and a
  // space; 0: not shown.
  size_t rangeColumns = 0;
};

struct BoardColumns {
  size_t rankColumns = 3;
  size_t nameColumns = 22;
  size_t firstProblem = 0;  // the first problem column shown
  size_t problems = 0;      // the problem columns shown, from firstProblem on
  bool moreBefore = false;  // problem columns are hidden before the first shown: a mark
  bool moreAfter = false;   // and after the last shown
  size_t moveColumns = 0;   // the move marks' column, a space included; 0: not shown
  std::vector<size_t> problemColumns;  // as BoardShape's
  // The organisation column, without the space after it; 0: not shown. It holds the
  // countries' codes instead of the organisations' names when `countries`.
  size_t organizationColumns = 0;
  bool countries = false;
  size_t rangeColumns = 0;  // as BoardShape's
};

// The columns of a problem's cell, its separating space included, unless a wider cell text
// widens it.
inline constexpr size_t kProblemColumns = 4;
// The solved count and the penalty in a row; the header's "Prob" and "Time" over them reach
// two columns further.
inline constexpr size_t kTotalsColumns = 11;
inline constexpr size_t kTotalsHeadingColumns = 13;
// The names give way to the problems down to this many columns.
inline constexpr size_t kNarrowestName = 16;
// The organisations' names: at most this many columns, cut down to the narrowest before the
// countries' codes take their place, while the team names keep the roomy width.
inline constexpr size_t kWidestOrganization = 30;
inline constexpr size_t kNarrowestOrganization = 12;
inline constexpr size_t kRoomyName = 22;
// The heading of the possible final ranks' column.
inline constexpr const char* kRangeHeading = "Final";

// The columns of problem `problem`'s cells.
inline size_t problemColumns(const std::vector<size_t>& widths, size_t problem) {
  return problem < widths.size() ? widths[problem] : kProblemColumns;
}

// The rank column: as wide as the largest rank (the number of teams), at least 3.
size_t rankColumns(size_t teams);

// The layout in a window of `windowColumns` with the problem columns from `firstProblem` on
// (held so that the last page of them shows as many as fit).
BoardColumns fitBoard(const BoardShape& shape, size_t windowColumns, size_t firstProblem);

// The first problem column of the last page: the largest that fitBoard keeps.
size_t lastFirstProblem(const BoardShape& shape, size_t windowColumns);

// The columns of the totals and what follows them (the possible ranks, the move marks) in
// the header or a row, whichever is wider.
size_t tailColumns(size_t rangeColumns, size_t moveColumns);

// The display columns of the widest line of the table laid out by `columns`: the header, or
// a row with a move mark.
size_t tableColumns(const BoardColumns& columns);

#endif  // STANDINGS_VIEW_BOARD_COLUMNS_H_
