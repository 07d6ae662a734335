// What the full-screen view marks on the board, as pure functions of the standings: who
// moved (at a step, and over beats of play), who submitted last, and how many solved what.
#include "view/board_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_builder.h"

namespace {

// A board of `teams` rows in the order given, each {team, rank}, every cell untouched.
Standings boardOf(const Contest& contest, const std::vector<std::pair<uint32_t, int32_t>>& rows) {
  Standings board = standingsByHand(contest);
  board.rows.clear();
  for (const auto& [team, rank] : rows) board.rows.push_back(StandingsRow{team, rank, 0, 0, -1});
  return board;
}

const Contest kThree = buildContest({{1, "A"}, {2, "B"}, {3, "C"}}, 1, {});
const Contest kFive = buildContest({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}}, 1, {});

// A row goes down only when a team listed below it is now above it, and up only when it is
// now above a team listed above it; by as many ranks as its rank changed.
TEST(BoardMarker, AStepMarksTheTeamsThatPassedOrWerePassed) {
  using Rows = std::vector<std::pair<uint32_t, int32_t>>;
  struct Case {
    const char* name;
    Rows before;
    Rows after;
    std::vector<int32_t> moves;
  };
  const Case cases[] = {
      {"nobody moves", {{0, 1}, {1, 2}, {2, 3}}, {{0, 1}, {1, 2}, {2, 3}}, {0, 0, 0}},
      {"the last to the top", {{0, 1}, {1, 2}, {2, 3}}, {{2, 1}, {0, 2}, {1, 3}}, {-1, -1, 2}},
      {"a team falls through", {{0, 1}, {1, 2}, {2, 3}}, {{1, 1}, {2, 2}, {0, 3}}, {-2, 1, 1}},
      {"a tie broken in its own order", {{0, 1}, {1, 1}, {2, 1}}, {{0, 1}, {1, 2}, {2, 2}},
       {0, 0, 0}},
      {"a tie made", {{0, 1}, {1, 2}, {2, 3}}, {{0, 1}, {1, 1}, {2, 3}}, {0, 0, 0}},
      {"a team falls back into the tie below it", {{0, 1}, {1, 2}, {2, 2}},
       {{0, 1}, {1, 1}, {2, 1}}, {0, 0, 0}},
      {"a team leaves its tie at the top, keeping its rank", {{0, 1}, {1, 1}, {2, 1}},
       {{2, 1}, {0, 2}, {1, 2}}, {-1, -1, 0}},
      {"a tie's rank number changes with nobody passing it", {{0, 1}, {1, 1}, {2, 1}},
       {{0, 1}, {1, 2}, {2, 2}}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardMarker marker;
    marker.start(kThree, boardOf(kThree, {{2, 1}, {1, 2}, {0, 3}}), -1);
    marker.step(kThree, boardOf(kThree, c.before), -1);  // marks from before go
    marker.step(kThree, boardOf(kThree, c.after), 1);
    EXPECT_EQ(marker.marks().moves, c.moves);
    EXPECT_EQ(marker.marks().lastTeam, 1);
  }
  // A tie of four under a leader: its third team passes the leader. The two listed above it
  // in the tie and the leader were passed; the one listed below it was not, though its rank
  // changed as theirs did.
  BoardMarker marker;
  marker.start(kFive, boardOf(kFive, {{4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}), -1);
  marker.step(kFive, boardOf(kFive, {{2, 1}, {4, 2}, {0, 3}, {1, 3}, {3, 3}}), 2);
  EXPECT_EQ(marker.marks().moves, (std::vector<int32_t>{-1, -1, 1, 0, -1}));

  BoardMarker first;
  first.start(kThree, boardOf(kThree, {{0, 1}, {1, 2}, {2, 3}}), 2);
  EXPECT_TRUE(first.marks().moves.empty()) << "the first board of all";
  EXPECT_EQ(first.marks().lastTeam, 2);
}

// Twins (the same name and totals) may come out of a sort in either order: that is no pass.
TEST(BoardMarker, TwinsSwappedAreNoMove) {
  const Contest twins = buildContest({{1, "T"}, {2, "T"}, {3, "A"}}, 1, {});
  BoardMarker marker;
  marker.start(twins, boardOf(twins, {{2, 1}, {0, 2}, {1, 2}}), -1);
  marker.step(twins, boardOf(twins, {{1, 1}, {0, 1}, {2, 3}}), -1);
  EXPECT_EQ(marker.marks().moves, (std::vector<int32_t>{1, 1, -2}));
  marker.step(twins, boardOf(twins, {{0, 1}, {1, 1}, {2, 3}}), -1);
  EXPECT_EQ(marker.marks().moves, (std::vector<int32_t>{0, 0, 0}));
}

TEST(BoardMarker, WhilePlayingAMarkStaysItsTimeAndAddsUp) {
  // Beats at the times given, with a hold of 1000 ms; the rows of three teams after each.
  using Rows = std::vector<std::pair<uint32_t, int32_t>>;
  struct Beat {
    int64_t at;
    Rows rows;
    std::vector<int32_t> moves;
  };
  const std::vector<Beat> beats = {
      {0, {{1, 1}, {0, 2}, {2, 3}}, {-1, 1, 0}},     // teams 1 and 2 swap
      {250, {{1, 1}, {0, 2}, {2, 3}}, {-1, 1, 0}},   // nobody moves: the marks stay
      {500, {{1, 1}, {2, 2}, {0, 3}}, {-2, 1, 1}},   // team 1 falls again: its mark adds up
      {1100, {{1, 1}, {2, 2}, {0, 3}}, {-2, 0, 1}},  // team 2's mark is older than the hold
      {1400, {{1, 1}, {2, 2}, {0, 3}}, {-2, 0, 1}},  // team 1's is 900 ms old: it stays
      {1600, {{2, 1}, {1, 2}, {0, 3}}, {0, -1, 1}},  // team 1's goes; team 3's old one too
      {2000, {{2, 1}, {1, 2}, {0, 3}}, {0, -1, 1}},
      {2700, {{2, 1}, {1, 2}, {0, 3}}, {0, 0, 0}},   // all old
  };
  BoardMarker marker;
  marker.start(kThree, boardOf(kThree, {{0, 1}, {1, 2}, {2, 3}}), -1);
  for (const Beat& beat : beats) {
    SCOPED_TRACE(beat.at);
    marker.beat(kThree, boardOf(kThree, beat.rows), -1, beat.at, 1000);
    EXPECT_EQ(marker.marks().moves, beat.moves);
  }
  // A step after play starts the marks afresh.
  marker.step(kThree, boardOf(kThree, {{0, 1}, {1, 2}, {2, 3}}), -1);
  EXPECT_EQ(marker.marks().moves, (std::vector<int32_t>{2, 0, -2}));
}

TEST(BoardMarks, FirstSolvesCountsAndTheWidestCells) {
  const Contest contest = buildContest({{1, "A"}, {2, "B"}, {3, "C"}}, 2,
                                       {{60, "OK", 2, 0}, {120, "OK", 3, 1}, {180, "OK", 3, 0}});
  const Standings standings = standingsAt(contest, 3);
  const BoardMarks marks = markBoard(contest, standingsAt(contest, 0), standings, -1);
  EXPECT_EQ(marks.solved, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(marks.firstSolver, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(marks.widestCell, (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(markBoard(contest, standings, standingsAt(contest, 0), -1).solved,
            (std::vector<int32_t>{0, 0}));

  // A ceremony's hidden results are not counted, nor shown as first solves; a cell's text
  // as wide as its count.
  Standings hidden = standings;
  hidden.cells[2 * 2 + 1].pending = 226;  // "?226"
  hidden.cells[0 * 2 + 0] = Cell{0, 12, 0, 0};  // "-12"
  const BoardMarks hiddenMarks = markBoard(contest, standings, hidden, -1);
  EXPECT_EQ(hiddenMarks.solved, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(hiddenMarks.firstSolver, (std::vector<int64_t>{1, -1}));
  EXPECT_EQ(hiddenMarks.widestCell, (std::vector<uint32_t>{3, 4}));
}

TEST(BoardMarks, TheTeamOfTheLastAppliedRun) {
  // Team ids 1 and 2; runs: an acceptance, a compile error, a run of nobody.
  const Contest contest = buildContest({{1, "A"}, {2, "B"}}, 1,
                                       {{60, "OK", 2, 0}, {120, "CE", 1, 0}, {180, "WA", 9, 0}});
  struct Case {
    int32_t cursor;
    int64_t team;
  };
  const Case cases[] = {{0, -1}, {1, 1}, {2, 0}, {3, -1}, {4, -1}, {-1, -1}};
  for (const Case& c : cases) {
    const Standings standings = standingsAt(contest, std::max(c.cursor, 0));
    EXPECT_EQ(teamOfLastRun(contest, standings, c.cursor), c.team) << c.cursor;
  }
}

}  // namespace
