/*
 * Measures a contest for the full-screen board and draws one frame of it. boardNameColumns and
 * organizationColumns measure names as a charset shows them, and boardShape and frameShape turn
 * those and the marks into a BoardShape. boardFrame fits that shape to the window with fitBoard
 * and fills a BoardView. It then draws the visible rows into a RecordedScreen and cuts the
 * recorded lines to the window.
 */
#include "view/board_frame.h"

#include <algorithm>

#include "view/board_view.h"

size_t boardNameColumns(const Contest& contest, const Charset& charset) {
  size_t widest = 22;
  for (const Team& team : contest.teams)
    widest = std::max(widest, shownColumns(charset, team.name));
  return widest;
}

OrganizationColumns organizationColumns(const Contest& contest, const Charset& charset) {
  OrganizationColumns widest;
  for (const Organization& organization : contest.organizations) {
    widest.names = std::max(widest.names, shownColumns(charset, organization.name));
    widest.countries = std::max(widest.countries, shownColumns(charset, organization.country));
  }
  return widest;
}

BoardShape boardShape(const Contest& contest, size_t nameColumns, const BoardMarks* marks) {
  BoardShape shape;
  shape.teams = contest.teams.size();
  // A negative problem count gives no problem columns.
  shape.problems = static_cast<size_t>(std::max(contest.problemCount, 0));
  shape.nameColumns = nameColumns;
  shape.moveMarks = true;
  if (marks != nullptr) {
    // A cell text and the space before it.
    for (const uint32_t widest : marks->widestCell) {
      // The cell text plus a leading space, never below four columns: a widest text of 4 gives 5,
      // one of 2 gives 4.
      shape.problemColumns.push_back(std::max<size_t>(kProblemColumns, size_t{widest} + 1));
    }
  }
  return shape;
}

BoardShape frameShape(const Contest& contest, const Standings& standings,
                      const BoardFrameRequest& request) {
  BoardShape shape = boardShape(contest, request.nameColumns, request.marks);
  // The rank column as wide as the largest rank of the board (a group's can be short).
  shape.teams = standings.rows.size();
  shape.organizationColumns = request.organizationColumns;
  shape.countryColumns = request.countryColumns;
  if (request.ranges != nullptr) {
    // At least as wide as the heading, plus one for the space; rows whose team is past the ranges
    // vector are not measured.
    size_t widest = std::string_view(kRangeHeading).size();
    for (const StandingsRow& row : standings.rows) {
      if (row.team < request.ranges->size()) {
        widest = std::max(widest, possibleRankText((*request.ranges)[row.team]).size());
      }
    }
    shape.rangeColumns = widest + 1;
  }
  return shape;
}

std::vector<ScreenLine> boardFrame(const Contest& contest, const Standings& standings,
                                   const BoardFrameRequest& request, const Charset& charset) {
  const Window window = request.window;
  BoardView board;
  BoardMarks ownMarks;
  // Without marks from the caller, marks are made from empty positions, so no team shows a move
  // and no name is bold; ownMarks lives until the return, since board.marks may point to it.
  if (request.marks == nullptr) ownMarks = markBoard(contest, BoardPositions(), standings, -1);
  board.marks = request.marks != nullptr ? request.marks : &ownMarks;
  // The copy carries the marks actually drawn, so the problem columns are widened from them even
  // when the caller passed none.
  BoardFrameRequest measured = request;
  measured.marks = board.marks;
  board.columns =
      fitBoard(frameShape(contest, standings, measured), window.columns, request.firstProblem);
  board.windowColumns = window.columns;
  board.utf8 = charset.utf8();
  board.clock = request.clock;
  board.afterClock = request.afterClock;
  board.ranges = request.ranges;
  board.boardName = request.boardName;
  board.medals = request.medals;

  // The rows to draw come from the window and the row offset.
  const RowRange rows = frameRows(window, standings.rows.size(), request.rowOffset);
  RecordedScreen recorded(charset, frameLineBytes(window));
  ScreenStream out(recorded);
  ScreenLayout layout;
  layout.firstRow = rows.first;
  layout.rowCount = rows.count;
  layout.nameColumns = board.columns.nameColumns;
  layout.summaryLines = request.summaryLines;
  layout.board = &board;
  // The hint goes onto the recorded lines after drawing; the lines are then cut to the window.
  drawStandings(contest, standings, out, layout);
  putHint(recorded.lines(), request.hint);
  return cutToWindow(recorded.lines(), window, charset);
}
