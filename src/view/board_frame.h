// A frame of the full-screen view, from the standings to the lines a console shows: the
// board drawn for the window (board_view.h), with the team rows from the scroll offset and
// the problem columns from the sideways one, and the hint of play. One function for every
// loop that shows a board (a replay, a ceremony); what goes over the board (the followed
// team's row reversed, the find prompt, the key help of key_help.h) is the loop's.
#ifndef STANDINGS_VIEW_BOARD_FRAME_H_
#define STANDINGS_VIEW_BOARD_FRAME_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "standings/possible_ranks.h"
#include "standings/awards.h"
#include "standings/standings.h"
#include "text/charset.h"
#include "text/frame.h"
#include "view/board_columns.h"
#include "view/board_marks.h"
#include "view/standings_screen.h"

struct BoardFrameRequest {
  Window window;
  size_t rowOffset = 0;     // the first team row, held within the last page
  size_t firstProblem = 0;  // the first problem column, held within the last page of them
  size_t nameColumns = 22;  // the names' own (boardNameColumns)
  // What the board marks (BoardMarker::marks); null: the board's own marks, nobody moved
  // and no name in bold.
  const BoardMarks* marks = nullptr;
  std::vector<std::string> clock;               // BoardView::clock
  std::vector<std::string> afterClock;          // BoardView::afterClock
  std::string hint;                             // in the credit line's free space (putHint)
  const SummaryLine* summaryLines = nullptr;    // ScreenLayout::summaryLines
  // The organisations' widest name and the countries' widest code (organizationColumns); 0
  // each: no organisation column.
  size_t organizationColumns = 0;
  size_t countryColumns = 0;
  // Each team's possible final ranks, by team, for a column of them; null: no such column.
  const std::vector<RankRange>* ranges = nullptr;
  std::string boardName;  // BoardView::boardName
  const std::vector<Medal>* medals = nullptr;   // BoardView::medals
};

// The columns the names of `contest` take as `charset` shows them: the widest, at least 22.
size_t boardNameColumns(const Contest& contest, const Charset& charset);

// The columns the organisations of `contest` take as `charset` shows them: the widest of
// their names, and of their countries' codes; 0 for none.
struct OrganizationColumns {
  size_t names = 0;
  size_t countries = 0;
};
OrganizationColumns organizationColumns(const Contest& contest, const Charset& charset);

// What the board of `contest` needs room for in the view, with its names in `nameColumns`
// and its cells as `marks` measured them (null: none wider than its column).
BoardShape boardShape(const Contest& contest, size_t nameColumns,
                      const BoardMarks* marks = nullptr);

// What the frame `request` asks for needs room for, with the rows of `standings`: its
// board's shape, its organisations, and the possible ranks of the teams on it.
BoardShape frameShape(const Contest& contest, const Standings& standings,
                      const BoardFrameRequest& request);

std::vector<ScreenLine> boardFrame(const Contest& contest, const Standings& standings,
                                   const BoardFrameRequest& request, const Charset& charset);

#endif  // STANDINGS_VIEW_BOARD_FRAME_H_
