// The board as the full-screen view draws it, beyond the screen of files and pipes: the
// columns fitted to the window (board_columns.h), problems past Z lettered AA, AB, ..., a
// problem's first solve on a background of its own, the team of the last applied run in
// bold, a mark of how far each team moved, each team's organisation where there is room,
// its possible final ranks when asked for, a ceremony's medallists with their rank in their
// medal's colour, under the table how many teams solved each problem, and on the footer line
// where the replay stands. drawStandings writes these parts
// when a ScreenLayout carries a BoardView; files and pipes never have one.
#ifndef STANDINGS_VIEW_BOARD_VIEW_H_
#define STANDINGS_VIEW_BOARD_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "standings/awards.h"
#include "standings/possible_ranks.h"
#include "standings/standings.h"
#include "view/board_columns.h"
#include "view/board_marks.h"
#include "view/screen_stream.h"

struct BoardView {
  BoardColumns columns;
  size_t windowColumns = 80;
  // The output shows UTF-8: the move marks are "▲3" and "▼12", else "^3" and "v12".
  bool utf8 = false;
  // What the board marks (board_marks.h); never null where a board is drawn.
  const BoardMarks* marks = nullptr;
  // What stands before the minute figures on the footer line, from the left, joined by
  // " · ": in a replay replayClock; a ceremony says its own. Where the line has no room for
  // all of them, the first ones are left out.
  std::vector<std::string> clock;
  // What follows the minute figures, joined to them by " · " ("frozen at 4:00", "545
  // pending", "live"). The figures move left to make room for them; where the window has
  // none for all of them, the last ones are left out.
  std::vector<std::string> afterClock;
  // Each team's possible final ranks, by team (an index into Contest::teams), for the
  // column of BoardColumns::rangeColumns; null: none.
  const std::vector<RankRange>* ranges = nullptr;
  // The board's own name (a group's), after the contest's title; empty: none.
  std::string boardName;
  // By team: the medal a ceremony has named for it, whose colour its rank cell takes; null:
  // none.
  const std::vector<Medal>* medals = nullptr;
};

void writeBoardHeader(const Contest& contest, const BoardView& view, ScreenStream& out);
void writeBoardRow(const Contest& contest, const Standings& standings, const StandingsRow& row,
                   const BoardView& view, ScreenStream& out);
// The line under the table (the teams that solved each problem) and the footer line.
void writeBoardFooter(const Contest& contest, const Standings& standings, const BoardView& view,
                      ScreenStream& out);

// Where a replay stands, for BoardView::clock: "run 1,234 of 5,000", then "minute" right
// before the figures.
std::vector<std::string> replayClock(int32_t cursor, size_t runs);

// A team's possible final ranks as their column shows them: "3-17", or "3" when settled.
std::string possibleRankText(const RankRange& range);

// The same in words, for the team the view follows: "can still finish 3rd to 17th: gold
// possible" (the best medal its best rank wins, or "no medal possible"); settled,
// "finishes 3rd: gold medal" ("finishes 20th: no medal").
std::string possibleRankWords(const RankRange& range, const Medals& medals);

// A rank as an ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st.
std::string ordinal(int32_t rank);

// A count in at most three columns: 999, then 1k to 99k, then .1M to 99M, and so on; for the
// teams that solved a problem, under its column.
std::string compactCount(int64_t count);

#endif  // STANDINGS_VIEW_BOARD_VIEW_H_
