#include "app/replay.h"

#include <gtest/gtest.h>

#include "contest_builder.h"
#include "fake_console.h"

namespace {

using K = FakeConsole;

// As the program starts it: from the board as loaded. Gives the standings it ended on.
const Standings& replay(ReplayedContest& replayed, FakeConsole& console) {
  replayed.engine.loaded();
  runReplay(replayed.contest, replayed.engine, console);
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

}  // namespace
