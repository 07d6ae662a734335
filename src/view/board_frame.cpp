#include "view/board_frame.h"

#include <algorithm>

#include "view/board_view.h"

size_t boardNameColumns(const Contest& contest, const Charset& charset) {
  size_t widest = 22;
  for (const Team& team : contest.teams)
    widest = std::max(widest, shownColumns(charset, team.name));
  return widest;
}

BoardShape boardShape(const Contest& contest, size_t nameColumns, const BoardMarks* marks) {
  BoardShape shape;
  shape.teams = contest.teams.size();
  shape.problems = static_cast<size_t>(std::max(contest.problemCount, 0));
  shape.nameColumns = nameColumns;
  shape.moveMarks = true;
  if (marks != nullptr) {
    // A cell text and the space before it.
    for (const uint32_t widest : marks->widestCell) {
      shape.problemColumns.push_back(std::max<size_t>(kProblemColumns, size_t{widest} + 1));
    }
  }
  return shape;
}

std::vector<ScreenLine> boardFrame(const Contest& contest, const Standings& standings,
                                   const BoardFrameRequest& request, const Charset& charset) {
  const Window window = request.window;
  BoardView board;
  BoardMarks ownMarks;
  if (request.marks == nullptr) ownMarks = markBoard(contest, BoardPositions(), standings, -1);
  board.marks = request.marks != nullptr ? request.marks : &ownMarks;
  board.columns = fitBoard(boardShape(contest, request.nameColumns, board.marks), window.columns,
                           request.firstProblem);
  board.windowColumns = window.columns;
  board.utf8 = charset.utf8();
  board.clock = request.clock;
  board.medals = request.medals;

  const RowRange rows = frameRows(window, contest.teams.size(), request.rowOffset);
  RecordedScreen recorded(charset, frameLineBytes(window));
  ScreenStream out(recorded);
  ScreenLayout layout;
  layout.firstRow = rows.first;
  layout.rowCount = rows.count;
  layout.nameColumns = board.columns.nameColumns;
  layout.summaryLines = request.summaryLines;
  layout.board = &board;
  drawStandings(contest, standings, out, layout);
  putHint(recorded.lines(), request.hint);
  return cutToWindow(recorded.lines(), window, charset);
}
