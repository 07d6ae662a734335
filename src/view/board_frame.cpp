#include "view/board_frame.h"

#include <algorithm>

#include "view/board_view.h"

BoardShape boardShape(const Contest& contest, size_t nameColumns) {
  BoardShape shape;
  shape.teams = contest.teams.size();
  shape.problems = static_cast<size_t>(std::max(contest.problemCount, 0));
  shape.nameColumns = nameColumns;
  shape.moveMarks = true;
  return shape;
}

std::vector<ScreenLine> boardFrame(const Contest& contest, const Standings& standings,
                                   const BoardFrameRequest& request, const Charset& charset) {
  const Window window = request.window;
  BoardView board;
  board.columns = fitBoard(boardShape(contest, request.nameColumns), window.columns,
                           request.firstProblem);
  board.windowColumns = window.columns;
  board.utf8 = charset.utf8();
  BoardMarks ownMarks;
  if (request.marks == nullptr) ownMarks = markBoard(contest, std::vector<int32_t>(), standings, -1);
  board.marks = request.marks != nullptr ? request.marks : &ownMarks;
  board.clock = request.clock;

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
