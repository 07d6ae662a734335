// The one walk over a board's rows that every export makes. Rows are in board order, and
// their teams' records and cells lie anywhere in memory, so the walk asks for a coming row's
// ahead of it (prefetchRowAhead); it stops as soon as the stream has failed, since building
// the rest would only cost time.
//
// A format is what it writes for a row and for each of its cells:
//
//   struct SomeFormat {
//     size_t longestCell() const;  // the most bytes cell() writes
//     void beginRow(std::string& text, const BoardRow& row);  // before the cells
//     char* cell(char* at, const BoardCell& cell);            // writes in place, returns the end
//     void endRow(std::string& text, const BoardRow& row);    // after them
//   };
//
// A board has a cell for every team and problem, millions of them in a large contest, so a
// row's cells are written in place into room laid down once, then appended in one piece: an
// append per cell would be most of the writing time. A new column of a row (a group, an
// award) is a few lines in beginRow or endRow of each format.
#ifndef STANDINGS_EXPORT_ROW_LOOP_H_
#define STANDINGS_EXPORT_ROW_LOOP_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "contest/contest.h"
#include "export/export_texts.h"
#include "export/output_chunks.h"
#include "standings/standings.h"

// A row as the formats see it.
struct BoardRow {
  size_t index;  // its place on the board, from 0
  const StandingsRow& row;
  const Team& team;
  const Cell* cells;  // Standings::problemCount of them
};

// A cell as the formats see it.
struct BoardCell {
  const Cell& cell;
  int32_t problem;
  bool firstToSolve;  // its team made the problem's first counted acceptance
};

// Calls `visit(const BoardRow&)` for each row in board order, until it returns false.
template <class Visit>
void forEachRow(const Contest& contest, const Standings& standings, const Visit& visit) {
  for (size_t i = 0; i < standings.rows.size(); ++i) {
    prefetchRowAhead(contest, standings, i);
    const StandingsRow& row = standings.rows[i];
    if (!visit(BoardRow{i, row, contest.teams[row.team], standings.cellsOf(row.team)})) return;
  }
}

// Writes every row by `format` to `chunks`, handing the text over at the rows' ends.
template <class Format>
void writeRows(const Contest& contest, const Standings& standings, Format& format,
               OutputChunks& chunks) {
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  std::string& text = chunks.text();
  std::string scratch(problems * format.longestCell(), '\0');
  forEachRow(contest, standings, [&](const BoardRow& row) {
    if (!chunks.good()) return false;
    format.beginRow(text, row);
    char* const first = scratch.data();
    char* next = first;
    for (size_t p = 0; p < problems; ++p) {
      const auto problem = static_cast<int32_t>(p);
      next = format.cell(
          next, BoardCell{row.cells[p], problem, firstToSolve(standings, row.row.team, problem)});
    }
    text.append(first, static_cast<size_t>(next - first));
    format.endRow(text, row);
    chunks.lineDone();
    return true;
  });
}

#endif  // STANDINGS_EXPORT_ROW_LOOP_H_
