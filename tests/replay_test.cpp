#include "app/key_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/run_cursor.h"
#include "contest_builder.h"
#include "fake_console.h"
#include "frame_text.h"

namespace {

using K = FakeConsole;

// As the program starts it: from the board as loaded. Gives the standings it ended on.
const Standings& replay(ReplayedContest& replayed, FakeConsole& console) {
  replayed.engine.loaded();
  RunCursor cursor(replayed.contest, replayed.engine);
  runKeyLoop(replayed.contest, cursor, console);
  return replayed.engine.standings();
}

TEST(Replay, OnAPipeEveryStepWritesAScreen) {
  ReplayedContest replayed(buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}, {120, "OK", 1, 0}}, 600));
  FakeConsole console(false);
  console.later = {K::key('K'),
                   K::key('M'),
                   K::key('M'),
                   K::key('M'),
                   K::key(KeyName::kLeft),
                   K::key('x'),
                   K::key(KeyName::kUnknown),
                   K::key(KeyName::kDown)};
  const Standings& standings = replay(replayed, console);
  // The first screen, then one for each of K, M, M, M and the left arrow; x, a key of no
  // meaning and the down arrow (nothing to scroll in whole screens) draw nothing.
  EXPECT_EQ(console.screens(), 6);
  EXPECT_EQ(standings.cursor, 1);
  EXPECT_EQ(standings.shownMinute, 1);
}

TEST(Replay, EscEndsAtOnce) {
  ReplayedContest replayed(buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}}));
  FakeConsole console(false);
  console.later = {K::key(KeyName::kEscape), K::key('M'), K::key('M')};
  replay(replayed, console);
  EXPECT_EQ(console.screens(), 1);
  EXPECT_EQ(console.eventsTaken, 1);
}

TEST(Replay, AResumedProgramDrawsAgainWithoutStepping) {
  ReplayedContest replayed(buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}}));
  FakeConsole console(false);
  console.later = {{ConsoleEvent::Kind::kResume}};
  const Standings& standings = replay(replayed, console);
  EXPECT_EQ(console.screens(), 2);
  EXPECT_EQ(standings.cursor, 0);
}

TEST(Replay, FullScreenAppliesEveryWaitingKeyBeforeOneFrame) {
  ReplayedContest replayed(
      buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}, {120, "WA", 1, 0}, {180, "OK", 1, 0}}, 600));
  FakeConsole console(true);
  console.waiting = {K::key('M'), K::key('M'), K::key('M'), K::key('K')};
  console.later = {K::key('M')};
  const Standings& standings = replay(replayed, console);
  // The first frame, one for the four keys waiting together, one for the last.
  EXPECT_EQ(console.frames, 3);
  EXPECT_EQ(standings.cursor, 3);
}

TEST(Replay, FullScreenShowsWhatTheKeysBeforeEscDid) {
  ReplayedContest replayed(buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}}, 600));
  FakeConsole console(true);
  console.waiting = {K::key('M'), K::key(KeyName::kEscape), K::key('M')};
  const Standings& standings = replay(replayed, console);
  EXPECT_EQ(console.frames, 2);
  EXPECT_EQ(standings.cursor, 1);
}

TEST(Replay, FullScreenScrollsAndRedrawsOnAResize) {
  std::vector<TeamSpec> teams;
  for (int32_t i = 1; i <= 40; ++i) teams.push_back({i, "Team " + std::to_string(100 + i)});
  ReplayedContest replayed(buildContest(teams, 1, {}, 600));
  FakeConsole console(true);
  console.size = Window{19, 80};  // ten team rows
  console.later = {K::key(KeyName::kCtrlEnd), {ConsoleEvent::Kind::kResize}};
  replay(replayed, console);
  EXPECT_EQ(console.frames, 3);
  ASSERT_EQ(console.lastFrame.size(), 19u);
  std::string lastRow;
  for (const Span& span : console.lastFrame[15].spans) lastRow += span.text;
  EXPECT_EQ(lastRow.substr(0, 12), "  1 Team 140") << "the last page, every rank 1";
}

// Forty teams, Team 101 to Team 140, in a window of ten team rows; Team 135 solves the
// problem in the first run and leads from then on.
ReplayedContest* fortyTeams() {
  std::vector<TeamSpec> teams;
  for (int32_t i = 1; i <= 40; ++i) teams.push_back({i, "Team " + std::to_string(100 + i)});
  return new ReplayedContest(buildContest(teams, 1, {{60, "OK", 35, 0}}, 600));
}

// The text of the frame's one line in reverse video, "" for none.
std::string reversedLine(const std::vector<ScreenLine>& frame) {
  std::string found;
  for (const ScreenLine& line : frame) {
    if (line.reverse) {
      EXPECT_EQ(found, "") << "a second line in reverse video";
      found = textOf(line);
    }
  }
  return found;
}

// The line of team row `row` in a frame: below the six lines above the table.
std::string teamLine(const std::vector<ScreenLine>& frame, size_t row) {
  return frame.size() > 6 + row ? textOf(frame[6 + row]) : "";
}

TEST(Replay, FullScreenFindsATeamAndFollowsIt) {
  const std::unique_ptr<ReplayedContest> replayed(fortyTeams());
  FakeConsole console(true);
  console.size = Window{19, 80};  // ten team rows
  console.later = {K::key('/'), K::key('1'), K::key('3'), K::key('5'), K::key(KeyName::kEnter),
                   K::key('M'), K::key(KeyName::kPageDown), K::key('K'), K::key('n')};
  replay(*replayed, console);
  ASSERT_EQ(console.shown.size(), 10u);
  struct Expected {
    const char* what;
    std::string reversed;  // the start of the line in reverse video
    size_t reversedRow;    // its row in the frame's table
    std::string bottom;    // the start of the bottom line
  };
  const Expected expected[] = {
      {"the first frame", "", 0, "      "},
      {"/ opens the prompt on the bottom line", "", 0, "/  part of a team's name"},
      {"1: the first team in board order whose name holds it", "  1 Team 101", 0, "/1"},
      {"13: Team 113 in the middle of the frame", "  1 Team 113", 4, "/13"},
      {"135: Team 135, on the last page", "  1 Team 135", 4, "/135"},
      {"Enter closes the prompt and keeps the team", "  1 Team 135", 4, "      "},
      {"a step takes Team 135 to the lead; the view follows", "  1 Team 135", 0, "      "},
      {"Page Down: scrolled by hand, the view leaves the team", "", 0, "      "},
      {"a step back takes the team down again; the view stays", "", 0, "      "},
      {"n follows it again", "  1 Team 135", 4, "      "},
  };
  for (size_t i = 0; i < console.shown.size(); ++i) {
    const std::vector<ScreenLine>& frame = console.shown[i];
    const Expected& e = expected[i];
    ASSERT_EQ(frame.size(), 19u) << e.what;
    const std::string reversed = reversedLine(frame);
    EXPECT_EQ(reversed.substr(0, e.reversed.size()), e.reversed) << e.what << ": " << reversed;
    if (!e.reversed.empty()) {
      EXPECT_EQ(teamLine(frame, e.reversedRow), reversed) << e.what;
      EXPECT_TRUE(frame[6 + e.reversedRow].reverse) << e.what;
    }
    const std::string bottom = textOf(frame.back());
    EXPECT_EQ(bottom.substr(0, e.bottom.size()), e.bottom) << e.what << ": " << bottom;
  }
  // Scrolled by hand a page down from the team's page, the view stays there after the step.
  EXPECT_EQ(teamLine(console.shown[7], 0).substr(0, 12), "  2 Team 110");
  EXPECT_EQ(teamLine(console.shown[8], 0).substr(0, 12), "  1 Team 111");
}

TEST(Replay, FullScreenPromptWithNoMatchLeavesTheViewAndSaysSo) {
  const std::unique_ptr<ReplayedContest> replayed(fortyTeams());
  FakeConsole console(true);
  console.size = Window{19, 80};
  console.later = {K::key(KeyName::kPageDown), K::key('/'), K::key('1'), K::key('x'),
                   K::key(KeyName::kEscape), K::key('M')};
  const Standings& standings = replay(*replayed, console);
  ASSERT_EQ(console.shown.size(), 7u);
  EXPECT_EQ(teamLine(console.shown[3], 0).substr(0, 12), "  1 Team 101") << "1 found Team 101";
  EXPECT_EQ(textOf(console.shown[4].back()), "/1x  no team's name contains this");
  EXPECT_EQ(teamLine(console.shown[4], 0).substr(0, 12), "  1 Team 111") << "back to the page";
  EXPECT_EQ(reversedLine(console.shown[4]), "");
  // Esc closed the prompt and did not end the program: M still stepped.
  EXPECT_EQ(teamLine(console.shown[5], 0).substr(0, 12), "  1 Team 111");
  EXPECT_EQ(standings.cursor, 1);
}

TEST(Replay, FullScreenFollowsFromTheFirstFrame) {
  const std::unique_ptr<ReplayedContest> replayed(fortyTeams());
  FakeConsole console(true);
  console.size = Window{19, 80};
  console.later = {K::key('M')};
  replayed->engine.loaded();
  RunCursor cursor(replayed->contest, replayed->engine);
  runKeyLoop(replayed->contest, cursor, console, KeyLoopOptions{"", "TEAM 138", Medals()});
  ASSERT_EQ(console.shown.size(), 2u);
  EXPECT_EQ(reversedLine(console.shown[0]).substr(0, 12), "  1 Team 138");
  EXPECT_EQ(teamLine(console.shown[0], 7).substr(0, 12), "  1 Team 138") << "the last page";
  EXPECT_EQ(reversedLine(console.shown[1]).substr(0, 12), "  2 Team 138");
}

// Keys from a pipe never open a prompt: what they would type there means nothing, and
// writes no screen.
TEST(Replay, OnAPipeFindingKeysWriteNothing) {
  const std::unique_ptr<ReplayedContest> replayed(fortyTeams());
  FakeConsole console(false);
  console.later = {K::key('/'), K::key('T'), K::key(KeyName::kEnter), K::key('n'),
                   K::key('N'), K::key('M')};
  const Standings& standings = replay(*replayed, console);
  EXPECT_EQ(console.screens(), 2);
  EXPECT_EQ(standings.cursor, 1);
}

}  // namespace

// The view's own keys: the key help until the next key, which does nothing else; q ends.
TEST(Replay, FullScreenHelpShowsUntilTheNextKeyAndQEnds) {
  ReplayedContest replayed(buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}, {70, "WA", 1, 0}}, 600));
  FakeConsole console(true);
  console.later = {K::key('?'), K::key('M'), K::key('M'), K::key('q'), K::key('M')};
  const Standings& standings = replay(replayed, console);
  ASSERT_EQ(console.shown.size(), 4u) << "the first frame, the help, the help closed, a step";
  const auto shows = [](const std::vector<ScreenLine>& frame, const std::string& text) {
    for (const ScreenLine& line : frame) {
      if (textOf(line).find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_FALSE(shows(console.shown[0], "Any key closes this help."));
  EXPECT_TRUE(shows(console.shown[1], "Any key closes this help."));
  EXPECT_FALSE(shows(console.shown[2], "Any key closes this help."));
  EXPECT_TRUE(shows(console.shown[2], "run 0 of 2")) << "the key that closed it did not step";
  EXPECT_TRUE(shows(console.shown[3], "run 1 of 2"));
  EXPECT_EQ(standings.cursor, 1);
  EXPECT_EQ(console.eventsTaken, 4) << "q ended it";
}

TEST(Replay, OnAPipeTheViewsOwnKeysDoNothing) {
  ReplayedContest replayed(buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}}, 600));
  FakeConsole console(false);
  console.later = {K::key('q'), K::key('?'), K::key(KeyName::kF1), K::key('>'), K::key('<'),
                   K::key(KeyName::kShiftPageDown), K::key('M')};
  const Standings& standings = replay(replayed, console);
  EXPECT_EQ(console.screens(), 2) << "the first screen and M's";
  EXPECT_EQ(standings.cursor, 1);
}

// Team 135 takes the lead in the first run: every other team goes down one. The marks stay
// through a scroll, and change with the next step.
TEST(Replay, FullScreenMarksWhoMovedUntilTheNextStep) {
  const std::unique_ptr<ReplayedContest> replayed(fortyTeams());
  FakeConsole console(true);
  console.size = Window{19, 80};
  console.later = {K::key('M'), K::key(KeyName::kDown), K::key('K'), K::key('K')};
  replay(*replayed, console);
  ASSERT_EQ(console.shown.size(), 5u);
  const std::string down = "\xe2\x96\xbc" "1";
  const std::string up = "\xe2\x96\xb2" "1";
  const auto endsWith = [](const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  struct Expected {
    const char* what;
    size_t frame;
    size_t row;
    std::string start;
    std::string mark;  // "" for none
    bool bold;
  };
  const Expected expected[] = {
      {"the first frame: no marks", 0, 0, "  1 Team 101", "", false},
      {"the leader kept rank 1: no mark; its name bold", 1, 0, "  1 Team 135", "", true},
      {"the rest went down one", 1, 1, "  2 Team 101", down, false},
      {"a scroll keeps the marks", 2, 0, "  2 Team 101", down, false},
      {"taken back, they go up one (the view still a row down)", 3, 0, "  1 Team 102", up, false},
      {"a step that moves nobody leaves no marks", 4, 0, "  1 Team 102", "", false},
  };
  for (const Expected& e : expected) {
    const std::vector<ScreenLine>& frame = console.shown[e.frame];
    const std::string line = teamLine(frame, e.row);
    EXPECT_EQ(line.substr(0, e.start.size()), e.start) << e.what;
    if (e.mark.empty()) {
      EXPECT_EQ(line.find("\xe2\x96"), std::string::npos) << e.what << ": " << line;
    } else {
      EXPECT_TRUE(endsWith(line, " " + e.mark)) << e.what << ": " << line;
    }
    bool bold = false;
    for (const Span& span : frame[6 + e.row].spans) bold = bold || span.colour == Colour::kBold;
    EXPECT_EQ(bold, e.bold) << e.what;
  }
}
