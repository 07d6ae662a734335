/*
 * Checks that followOffset keeps a followed team's row in the middle of the rows frameRows shows,
 * held at the first or last page near the board's ends, through moves, window sizes and resizes.
 * The followed helper chains pageRows, followOffset and frameRows as a full-screen view would, and
 * shows tests whether a row falls in a RowRange. boardRow is checked to find a team's row by its
 * team index, wherever the standings order it.
 */
#include "app/follow.h"

#include <gtest/gtest.h>

#include "contest_builder.h"
#include "text/frame.h"

namespace {

// The team rows a window shows when it follows `row`.
RowRange followed(Window window, size_t teams, size_t row) {
  return frameRows(window, teams, followOffset(row, teams, pageRows(window, teams)));
}

// Checking row >= first before subtracting keeps row - first from wrapping below zero.
bool shows(RowRange rows, size_t row) { return row >= rows.first && row - rows.first < rows.count; }

TEST(FollowOffset, Table) {
  struct Case {
    const char* what;
    size_t teams;
    size_t pageRows;
    size_t row;
    size_t offset;
  };
  // The offset puts (pageRows - 1) / 2 rows above the row: 150 on a 41-row page gives 150 - 20 =
  // 130, and 299 gives 279, held at 300 - 41 = 259 so the last page stays full.
  const Case cases[] = {
      {"the middle of an odd page", 300, 41, 150, 130},
      {"just above the middle of an even page", 300, 10, 150, 146},
      {"near the top: the first page", 300, 41, 5, 0},
      {"the leader: the first page", 300, 41, 0, 0},
      {"the last row that the first page keeps in its middle", 300, 41, 20, 0},
      {"one further scrolls by one", 300, 41, 21, 1},
      {"the last row: the last page", 300, 41, 299, 259},
      {"near the bottom: the last page", 300, 41, 285, 259},
      {"a board that fits: no scrolling", 30, 41, 29, 0},
      {"one row a page", 300, 1, 150, 150},
      {"no room for rows at all", 300, 0, 150, 150},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(followOffset(c.row, c.teams, c.pageRows), c.offset) << c.what;
  }
}

// The followed row is in the frame wherever the board takes it, in windows of every size.
TEST(FollowOffset, TheRowStaysInTheFrame) {
  struct Move {
    const char* what;
    size_t from;
    size_t to;
  };
  const size_t teams = 300;
  const Move moves[] = {
      {"climbs past the top of the frame", 200, 120},
      {"falls past the bottom of the frame", 120, 200},
      {"climbs to the lead: the first page", 150, 0},
      {"falls to the last place: the last page", 150, 299},
      {"from the first page to the last", 0, 299},
      {"by one row", 150, 149},
  };
  const Window windows[] = {{50, 200}, {24, 80}, {11, 80}, {10, 80}, {200, 80}};
  for (const Window window : windows) {
    for (const Move& move : moves) {
      ASSERT_TRUE(shows(followed(window, teams, move.from), move.from)) << move.what;
      const RowRange after = followed(window, teams, move.to);
      EXPECT_TRUE(shows(after, move.to)) << move.what << " in " << window.rows << " rows";
      // Near the middle where the board allows: as many rows above it as below, give or
      // take one, unless the frame stands at an end of the board.
      const size_t above = move.to - after.first;
      const size_t below = after.first + after.count - 1 - move.to;
      const bool atAnEnd = after.first == 0 || after.first + after.count == teams;
      if (!atAnEnd) {
        // Both sides are size_t, so this passes only when below equals above or exceeds it by one;
        // more rows above than below wraps to a huge value and fails.
        EXPECT_LE(below - above, 1u) << move.what << " in " << window.rows << " rows";
      }
    }
  }
}

TEST(FollowOffset, AfterAResizeTheRowIsInTheMiddleOfTheNewWindow) {
  const size_t teams = 300;
  const size_t row = 150;
  const Window sizes[] = {{50, 200}, {20, 80}, {100, 80}, {12, 40}};
  for (const Window window : sizes) {
    const RowRange rows = followed(window, teams, row);
    EXPECT_TRUE(shows(rows, row)) << window.rows;
    // A 41-row frame, for example, puts 20 rows above the followed row.
    EXPECT_EQ(row - rows.first, (rows.count - 1) / 2) << window.rows;
  }
}

TEST(BoardRow, FindsTheTeamWhereverTheBoardPutsIt) {
  const Contest contest = buildContest({{1, "A"}, {2, "B"}, {3, "C"}}, 1, {});
  Standings standings = standingsByHand(contest);
  // Rows 0 and 2 swap teams, so each team's row differs from its index except team 1.
  standings.rows[0].team = 2;
  standings.rows[2].team = 0;
  EXPECT_EQ(boardRow(standings, 2), 0u);
  EXPECT_EQ(boardRow(standings, 1), 1u);
  EXPECT_EQ(boardRow(standings, 0), 2u);
  // Team 3 is not on this three-team board.
  EXPECT_EQ(boardRow(standings, 3), std::nullopt);
}

}  // namespace
