// What the full-screen view marks on the board, as pure functions of the standings: who
// moved (at a step, and over beats of play), who submitted last, and how many solved what.
#include "view/board_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_builder.h"

namespace {

TEST(MoveMarks, AStepMarksHowFarEachTeamWent) {
  struct Case {
    const char* name;
    std::vector<int32_t> before;
    std::vector<int32_t> after;
    std::vector<int32_t> moves;
  };
  const Case cases[] = {
      {"nobody moves", {1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
      {"the last to the top", {1, 2, 3}, {2, 3, 1}, {-1, -1, 2}},
      {"a tie broken", {1, 1, 1}, {1, 2, 2}, {0, -1, -1}},
      {"a tie made", {1, 2, 3}, {1, 1, 3}, {0, 1, 0}},
      {"far", {1, 30000}, {30000, 1}, {-29999, 29999}},
      {"the first step of all", {}, {1, 2}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveMarks marks;
    marks.step({1, 1, 1}, {3, 2, 1});  // marks from before go
    marks.step(c.before, c.after);
    EXPECT_EQ(marks.moves(), c.moves);
  }
}

TEST(MoveMarks, WhilePlayingAMarkStaysItsTimeAndAddsUp) {
  // Beats at the times given, with a hold of 1000 ms; ranks of three teams after each.
  struct Beat {
    int64_t at;
    std::vector<int32_t> ranks;
    std::vector<int32_t> moves;
  };
  const std::vector<Beat> beats = {
      {0, {2, 1, 3}, {-1, 1, 0}},     // teams 1 and 2 swap
      {250, {2, 1, 3}, {-1, 1, 0}},   // nobody moves: the marks stay
      {500, {3, 1, 2}, {-2, 1, 1}},   // team 1 falls again: its mark adds up
      {1100, {3, 1, 2}, {-2, 0, 1}},  // team 2's mark is older than the hold: it goes
      {1400, {3, 1, 2}, {-2, 0, 1}},  // team 1's is 900 ms old: it stays
      {1600, {3, 2, 1}, {0, -1, 1}},  // team 1's goes; team 3's old one too, a new one starts
      {2000, {3, 2, 1}, {0, -1, 1}},
      {2700, {3, 2, 1}, {0, 0, 0}},   // all old
  };
  MoveMarks marks;
  std::vector<int32_t> ranks = {1, 2, 3};
  for (const Beat& beat : beats) {
    SCOPED_TRACE(beat.at);
    marks.beat(ranks, beat.ranks, beat.at, 1000);
    EXPECT_EQ(marks.moves(), beat.moves);
    ranks = beat.ranks;
  }
  // A step after play starts the marks afresh.
  marks.step(ranks, {1, 2, 3});
  EXPECT_EQ(marks.moves(), (std::vector<int32_t>{2, 0, -2}));
}

TEST(BoardMarks, RanksByTeamAndTheCounts) {
  const Contest contest = buildContest({{1, "A"}, {2, "B"}, {3, "C"}}, 2,
                                       {{60, "OK", 2, 0}, {120, "OK", 3, 1}, {180, "OK", 3, 0}});
  const Standings standings = standingsAt(contest, 3);
  EXPECT_EQ(ranksByTeam(standings), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(solvedCounts(standings), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(solvedCounts(standingsAt(contest, 0)), (std::vector<int32_t>{0, 0}));

  // A ceremony's hidden results are not counted.
  Standings hidden = standings;
  Cell& cell = hidden.cells[2 * 2 + 1];
  cell.pending = 2;
  EXPECT_EQ(solvedCounts(hidden), (std::vector<int32_t>{2, 0}));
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
