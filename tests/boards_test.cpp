// The boards of a contest's groups: --group's choice by name or id and its error, the order
// `g` goes through them, and the view on each (the replay's cursor and the key loop).
#include "app/boards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_loop.h"
#include "app/run_cursor.h"
#include "contest_builder.h"
#include "fake_console.h"
#include "frame_text.h"

namespace {

using K = FakeConsole;

// Six teams: North holds Delta and Alpha, South Beta and Echo, the hidden Staff the Jury;
// Gamma is in no group, and Empty holds nobody. At the end: Echo 2 solved, Delta, Beta and
// Alpha 1 each in that order, Gamma and the Jury none.
Contest groupedContest() {
  Contest contest = buildContest(
      {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}, {4, "Delta"}, {5, "Echo"}, {6, "Jury"}}, 2,
      {{60, "OK", 4, 0},
       {120, "OK", 2, 0},
       {180, "OK", 5, 0},
       {200, "OK", 5, 1},
       {240, "OK", 1, 0},
       {300, "WA", 3, 0}},
      18000, "Group Cup");
  contest.groups = {{"s", "South", false},
                    {"n", "North", false},
                    {"staff", "Staff", true},
                    {"e", "Empty", false}};
  contest.teamGroups = {{1}, {0}, {}, {1}, {0}, {2}};
  return contest;
}

std::vector<std::string> rowNames(const Contest& contest, const Standings& standings) {
  std::vector<std::string> names;
  for (const StandingsRow& row : standings.rows) {
    names.push_back(std::to_string(row.rank) + " " + contest.teams[row.team].name);
  }
  return names;
}

TEST(Boards, AGroupIsNamedByItsNameOrId) {
  Contest contest = groupedContest();
  // A group whose name is another one's id: the name comes first.
  contest.groups.push_back({"x", "n", false});
  struct Case {
    const char* text;
    std::optional<uint32_t> group;
  };
  const Case cases[] = {
      {"South", 0u},   {"s", 0u},          {"north", 1u},       {"NORTH", 1u}, {"staff", 2u},
      {"Staff", 2u},   {"n", 4u},          {"Nort", std::nullopt}, {"", std::nullopt},
      {"South ", std::nullopt}, {"Süd", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(groupNamed(contest, c.text), c.group) << c.text;
  EXPECT_EQ(groupNamed(buildContest({{1, "A"}}, 1, {}), "South"), std::nullopt);
}

TEST(Boards, AnUnknownGroupListsTheGroupsByName) {
  struct Case {
    const char* name;
    std::vector<TeamGroup> groups;
    std::string text;
    std::string error;
  };
  std::vector<TeamGroup> many;
  for (int g = 0; g < 45; ++g) many.push_back({"g" + std::to_string(g), "R" + std::to_string(100 + g)});
  std::string first40;
  for (int g = 0; g < 40; ++g) first40 += (g > 0 ? ", 'R" : "'R") + std::to_string(100 + g) + "'";
  const Case cases[] = {
      {"the groups by name", groupedContest().groups, "West",
       "unknown group 'West' for '--group': give 'Empty', 'North', 'South' or 'Staff' (a name or "
       "an id)"},
      {"one group", {{"a", "Alpha"}}, "b",
       "unknown group 'b' for '--group': give 'Alpha' (a name or an id)"},
      {"none", {}, "West", "unknown group 'West' for '--group': the contest has no groups"},
      {"texts escaped", {{"a", "Bad\x1b]2;x\a"}}, "W\n",
       "unknown group 'W\\n' for '--group': give 'Bad\\033]2;x\\007' (a name or an id)"},
      {"thousands listed in part", many, "x",
       "unknown group 'x' for '--group': give " + first40 + " or one of 5 more (a name or an id)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Contest contest;
    contest.groups = c.groups;
    EXPECT_EQ(unknownGroupError(contest, c.text), c.error);
  }
}

TEST(Boards, GGoesThroughTheGroupsWithTeamsByName) {
  const Contest contest = groupedContest();
  struct Case {
    const char* name;
    int64_t start;
    std::vector<int64_t> cycle;
  };
  const Case cases[] = {
      // Empty has no teams, Staff is hidden.
      {"from every team", kAllTeams, {kAllTeams, 1, 0}},
      {"from a group in it", 0, {kAllTeams, 1, 0}},
      {"a hidden group named comes back in its place", 2, {kAllTeams, 1, 0, 2}},
      {"so does one without teams", 3, {kAllTeams, 3, 1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(boardCycle(contest, c.start), c.cycle) << c.name;
  // Equal names keep the contest's order; a contest without groups has the one board.
  Contest twins = groupedContest();
  twins.groups[0].name = "North";
  EXPECT_EQ(boardCycle(twins), (std::vector<int64_t>{kAllTeams, 0, 1}));
  EXPECT_EQ(boardCycle(buildContest({{1, "A"}}, 1, {})), std::vector<int64_t>{kAllTeams});
  EXPECT_EQ(boardName(contest, 1), "North");
  EXPECT_EQ(boardName(contest, kAllTeams), "");
  EXPECT_EQ(boardTeams(contest, kAllTeams), std::vector<uint8_t>{});
  EXPECT_EQ(boardTeams(contest, 1), (std::vector<uint8_t>{1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(boardTeams(contest, 3), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0}));
}

TEST(Boards, TheReplaysCursorRanksEachGroupAmongItself) {
  ReplayedContest replayed(groupedContest());
  const Contest& contest = replayed.contest;
  replayed.engine.loaded();
  RunCursor cursor(contest, replayed.engine);
  ASSERT_TRUE(cursor.move(Command::kToEnd));
  cursor.settle();
  const std::vector<std::vector<std::string>> boards = {
      {"1 Echo", "2 Delta", "3 Beta", "4 Alpha", "5 Gamma", "5 Jury"},
      {"1 Delta", "2 Alpha"},
      {"1 Echo", "2 Beta"},
  };
  const char* const names[] = {"", "North", "South"};
  for (size_t turn = 0; turn < 7; ++turn) {
    SCOPED_TRACE(turn);
    EXPECT_EQ(rowNames(contest, cursor.standings()), boards[turn % 3]);
    EXPECT_EQ(cursor.boardName(), names[turn % 3]);
    ASSERT_TRUE(cursor.move(Command::kNextBoard));
    cursor.settle();
  }
  // The board stays as the cursor moves.
  ASSERT_TRUE(cursor.move(Command::kToStart));
  cursor.settle();
  EXPECT_EQ(rowNames(contest, cursor.standings()), (std::vector<std::string>{"1 Alpha", "1 Delta"}));

  // Opened on the hidden Staff, which g comes back to after South.
  ReplayedContest staff(groupedContest());
  staff.engine.setBoardTeams(boardTeams(staff.contest, 2));
  staff.engine.at(6);
  RunCursor fromStaff(staff.contest, staff.engine, 2);
  EXPECT_EQ(rowNames(staff.contest, fromStaff.standings()), std::vector<std::string>{"1 Jury"});
  EXPECT_EQ(fromStaff.boardName(), "Staff");
  for (const char* next : {"", "North", "South", "Staff"}) {
    ASSERT_TRUE(fromStaff.move(Command::kNextBoard));
    fromStaff.settle();
    EXPECT_EQ(fromStaff.boardName(), next);
  }

  // Without groups the key means nothing.
  ReplayedContest plain(buildContest({{1, "A"}}, 1, {}));
  plain.engine.loaded();
  RunCursor alone(plain.contest, plain.engine);
  EXPECT_FALSE(alone.move(Command::kNextBoard));
}

// The line of a frame that holds `text`; -1 for none.
int lineWith(const std::vector<ScreenLine>& frame, const std::string& text) {
  for (size_t i = 0; i < frame.size(); ++i) {
    if (textOf(frame[i]).find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

TEST(Boards, TheViewGoesToAnotherBoardWithoutMoveMarks) {
  ReplayedContest replayed(groupedContest());
  replayed.engine.loaded();
  RunCursor cursor(replayed.contest, replayed.engine);
  FakeConsole console(true);
  console.size = Window{24, 100};
  console.later = {K::key(KeyName::kEnd), K::key('g'), K::key('p'), K::key('g')};
  runKeyLoop(replayed.contest, cursor, console);
  ASSERT_EQ(console.shown.size(), 5u);
  // At the end every team moved from the tie of the start.
  const std::vector<ScreenLine>& end = console.shown[1];
  EXPECT_NE(textOf(end[lineWith(end, "Beta")]).find("\xe2\x96\xbc"), std::string::npos);
  // North: its own title, its own ranks, and no marks for them.
  const std::vector<ScreenLine>& north = console.shown[2];
  EXPECT_EQ(textOf(north[1]).find("Group Cup \xc2\xb7 North"), (100 - 17) / 2);
  // (The summary lines name the contest's last runs, on the board or not.)
  EXPECT_EQ(lineWith(north, "  1 Delta "), 6);
  EXPECT_EQ(lineWith(north, "  2 Alpha "), 7);
  EXPECT_EQ(lineWith(north, "Beta"), -1);
  for (const ScreenLine& line : north) {
    EXPECT_EQ(textOf(line).find("\xe2\x96"), std::string::npos) << textOf(line);
  }
  // p: every rank settled, each row's its own.
  const std::vector<ScreenLine>& ranks = console.shown[3];
  const std::string header = textOf(ranks[5]);
  EXPECT_EQ(header.substr(header.size() - 19), "   Prob  Time Final");
  EXPECT_EQ(textOf(ranks[7]).substr(textOf(ranks[7]).size() - 19), "    1     4       2");
  // South, the column still shown.
  EXPECT_EQ(lineWith(console.shown[4], "  1 Echo "), 6);
  EXPECT_NE(textOf(console.shown[4][5]).find("Final"), std::string::npos);

  // On a pipe g writes the next board's screen, and p (a column the screen has not) nothing.
  ReplayedContest piped(groupedContest());
  piped.engine.loaded();
  RunCursor pipeCursor(piped.contest, piped.engine);
  FakeConsole pipe(false);
  pipe.later = {K::key(KeyName::kEnd), K::key('p'), K::key('g')};
  runKeyLoop(piped.contest, pipeCursor, pipe);
  EXPECT_EQ(pipe.screens(), 3);
  const std::string& written = pipe.written();
  const std::string last = written.substr(written.rfind("{clear}"));
  EXPECT_NE(last.find("  1 Delta"), std::string::npos);
  EXPECT_NE(last.find("  2 Alpha"), std::string::npos);
  EXPECT_EQ(last.find("Echo"), std::string::npos);
}

}  // namespace
