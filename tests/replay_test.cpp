#include "app/replay.h"

#include <gtest/gtest.h>

#include <deque>

#include "contest_builder.h"
#include "recording_sink.h"

namespace {

// A console that hands out scripted events and counts what is drawn. `waiting` events are
// there at once (a poll finds them); `later` ones come one at a time, each after a wait.
class FakeConsole : public ConsoleIo {
 public:
  explicit FakeConsole(bool fullScreen) : fullScreen_(fullScreen), sink_(true) {}

  bool fullScreen() const override { return fullScreen_; }
  bool interactive() const override { return fullScreen_; }
  ScreenSink& screen() override { return sink_; }
  const Charset& charset() const override { return charset_; }
  Window window() const override { return size; }
  void showFrame(const std::vector<ScreenLine>& frame, Window) override {
    ++frames;
    lastFrame = frame;
  }
  ConsoleEvent nextEvent(int timeoutMs) override {
    if (waiting.empty() && timeoutMs != 0 && !later.empty()) {
      waiting.push_back(later.front());
      later.pop_front();
    }
    if (waiting.empty()) {
      return timeoutMs == 0 || !later.empty() ? ConsoleEvent{}
                                              : ConsoleEvent{ConsoleEvent::Kind::kEnd};
    }
    ConsoleEvent event = waiting.front();
    waiting.pop_front();
    ++eventsTaken;
    return event;
  }
  bool failed() const override { return false; }
  void finish() override {}

  int screens() const {
    int count = 0;
    for (size_t at = sink_.written.find("{clear}"); at != std::string::npos;
         at = sink_.written.find("{clear}", at + 1)) {
      ++count;
    }
    return count;
  }

  static ConsoleEvent key(KeyName name) { return {ConsoleEvent::Kind::kKey, Key::named(name)}; }
  static ConsoleEvent key(char32_t character) {
    return {ConsoleEvent::Kind::kKey, characterKey(character)};
  }

  std::deque<ConsoleEvent> waiting;
  std::deque<ConsoleEvent> later;
  Window size{24, 80};
  int frames = 0;
  int eventsTaken = 0;
  std::vector<ScreenLine> lastFrame;

 private:
  bool fullScreen_;
  RecordingSink sink_;
  Utf8Charset charset_;
};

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
