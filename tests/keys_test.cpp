/*
 * Tests the key layer of the app. commandForKey maps keys to Commands, minuteForward, minuteBack
 * and leadingRunsUpTo walk a RunList, and applyCommand with a RunCursor moves the cursor, scrolls,
 * shows help and possible ranks, and drives play. Replay builds a contest with one "WA" run per
 * given time and wraps its engine in a RunCursor. expectSteps runs a script of commands and checks
 * the cursor position and the Reaction's recompute and redraw flags after each one.
 */
#include "app/keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/navigation.h"
#include "app/run_cursor.h"
#include "contest_builder.h"

namespace {

using C = Command;

// Characters map by exact code point and case. 'q' ends the view but 'Q' does nothing, and only
// the named Esc maps to kQuit, never character 0x1B.
TEST(CommandForKey, Table) {
  struct Case {
    Key key;
    Command command;
  };
  const Case cases[] = {
      {Key::named(KeyName::kRight), C::kStepForward},
      {Key::named(KeyName::kLeft), C::kStepBack},
      {Key::named(KeyName::kHome), C::kToStart},
      {Key::named(KeyName::kEnd), C::kToEnd},
      {Key::named(KeyName::kCtrlRight), C::kMinuteForward},
      {Key::named(KeyName::kCtrlLeft), C::kMinuteBack},
      {Key::named(KeyName::kUp), C::kRowUp},
      {Key::named(KeyName::kDown), C::kRowDown},
      {Key::named(KeyName::kPageUp), C::kPageUp},
      {Key::named(KeyName::kPageDown), C::kPageDown},
      {Key::named(KeyName::kShiftPageUp), C::kColumnPageLeft},
      {Key::named(KeyName::kShiftPageDown), C::kColumnPageRight},
      {Key::typed('<'), C::kColumnLeft},
      {Key::typed('>'), C::kColumnRight},
      {Key::typed('q'), C::kQuitInView},
      {Key::typed('Q'), C::kNone},
      {Key::typed('?'), C::kHelp},
      {Key::named(KeyName::kF1), C::kHelp},
      {Key::named(KeyName::kCtrlHome), C::kFirstPage},
      {Key::named(KeyName::kCtrlEnd), C::kLastPage},
      {Key::named(KeyName::kEscape), C::kQuit},
      {Key::named(KeyName::kEnter), C::kNone},
      {Key::named(KeyName::kBackspace), C::kNone},
      {Key::named(KeyName::kUnknown), C::kNone},
      {Key::typed('M'), C::kStepForward},
      {Key::typed('K'), C::kStepBack},
      {Key::typed(' '), C::kPlay},
      {Key::typed('+'), C::kFaster},
      {Key::typed('-'), C::kSlower},
      {Key::typed('/'), C::kFind},
      {Key::typed('n'), C::kFindNext},
      {Key::typed('N'), C::kFindPrevious},
      {Key::typed('g'), C::kNextBoard},
      {Key::typed('p'), C::kPossibleRanks},
      {Key::typed('m'), C::kNone},
      {Key::typed('k'), C::kNone},
      // The codes of the Windows console's key read, as letters, are only letters.
      {Key::typed('G'), C::kNone},
      {Key::typed('O'), C::kNone},
      {Key::typed('H'), C::kNone},
      {Key::typed('P'), C::kNone},
      {Key::typed('I'), C::kNone},
      {Key::typed('Q'), C::kNone},
      {Key::typed('t'), C::kNone},
      {Key::typed('s'), C::kNone},
      {Key::typed('w'), C::kNone},
      {Key::typed('u'), C::kNone},
      {Key::typed(0x1B), C::kNone},         // only the named Esc ends
      {Key::typed(0x41C), C::kNone},        // Cyrillic capital M
      {Key::typed(0x100 + 'M'), C::kNone},  // a character is itself, not its low byte
      {Key::typed(0xE0), C::kNone},         // the prefix's code is a character too
  };
  // The key is printed as its numbers so that a failure names the case.
  for (const Case& c : cases) {
    EXPECT_EQ(commandForKey(c.key), c.command)
        << static_cast<int>(c.key.name) << " " << static_cast<unsigned long>(c.key.character);
  }
}

// Runs at the given times, in seconds.
RunList runsAt(const std::vector<int32_t>& times) {
  // Only time is set; every other Run field keeps its default.
  RunList runs;
  for (int32_t time : times) {
    Run run;
    run.time = time;
    runs.push_back(run);
  }
  return runs;
}

TEST(Navigation, MinuteJumps) {
  struct Case {
    const char* name;
    std::vector<int32_t> times;
    int32_t cursor;
    int32_t forward;
    int32_t back;
  };
  // With minutes 0 0 1 1 1 3, forward from 0 goes to 2, the first run of minute 1. Back from 3
  // returns to 2, the start of its own minute, and back from a start goes to the previous minute's
  // start. At 6, past the end, forward stays at 6 and back goes to 5. In "out of order" (minutes 2
  // 1 2 3), forward from 0 passes the minute-1 run and lands on 3, and back from 3 stops at 2.
  const Case cases[] = {
      // Minutes 0 0 1 1 1 3.
      {"from the start", {0, 59, 60, 61, 119, 180}, 0, 2, 0},
      {"from a boundary", {0, 59, 60, 61, 119, 180}, 2, 5, 0},
      {"from inside a minute", {0, 59, 60, 61, 119, 180}, 3, 5, 2},
      {"to the last run", {0, 59, 60, 61, 119, 180}, 5, 6, 2},
      {"at the end it stays", {0, 59, 60, 61, 119, 180}, 6, 6, 5},
      {"no runs", {}, 0, 0, 0},
      // -59..59 seconds are all minute 0; -60 is minute -1.
      {"negative times", {-120, -60, -59, 0, 59, 60}, 0, 1, 0},
      {"negative into zero", {-120, -60, -59, 0, 59, 60}, 2, 5, 1},
      // Out of time order: a forward jump takes the later runs of a smaller minute along.
      {"out of order", {120, 60, 130, 200}, 0, 3, 0},
      {"out of order back", {120, 60, 130, 200}, 3, 4, 2},
  };
  for (const Case& c : cases) {
    const RunList runs = runsAt(c.times);
    EXPECT_EQ(minuteForward(runs, c.cursor), c.forward) << c.name;
    EXPECT_EQ(minuteBack(runs, c.cursor), c.back) << c.name;
  }
}

// Indices 0, 1, 4, 6 and 7 are each the first run of their minute, so going forward a minute and
// then back must land on the same index.
TEST(Navigation, MinuteForwardThenBackFromABoundaryReturns) {
  const RunList runs = runsAt({-61, 0, 30, 59, 60, 60, 125, 3000, 3001, 3059});
  for (int32_t boundary : {0, 1, 4, 6, 7}) {
    EXPECT_EQ(minuteBack(runs, minuteForward(runs, boundary)), boundary) << boundary;
  }
}

// Counts the leading runs whose time is at or before the limit and stops at the first later run.
// With 10 20 20 5 30 and a limit of 20 that is four runs, since 5 comes before 30. A limit of 0
// counts none, because the first run is at 10.
TEST(Navigation, LeadingRunsUpToATime) {
  const RunList runs = runsAt({10, 20, 20, 5, 30});
  EXPECT_EQ(leadingRunsUpTo(runs, 0), 0);
  EXPECT_EQ(leadingRunsUpTo(runs, 10), 1);
  EXPECT_EQ(leadingRunsUpTo(runs, 20), 4) << "the early run after the 20s counts";
  EXPECT_EQ(leadingRunsUpTo(runs, 29), 4);
  EXPECT_EQ(leadingRunsUpTo(runs, 1000), 5);
  EXPECT_EQ(leadingRunsUpTo(runsAt({30, 5}), 10), 0) << "stops at the first later run";
}

// A replay over runs at the given times, in seconds, of a contest `length` seconds long, with
// the first `start` runs applied: the cursor the keys and play move.
struct Replay {
  // replayed is declared before cursor, so it is built first. The cursor's initializer depends on
  // that, since it reads replayed.contest and calls startAt. The default length is 18000 seconds.
  explicit Replay(const std::vector<int32_t>& times, int32_t length = 18000, int32_t start = 0)
      : replayed(contestAt(times, length)), cursor(replayed.contest, startAt(start)) {}

  static Contest contestAt(const std::vector<int32_t>& times, int32_t length) {
    std::vector<RunSpec> runs;
    // Each time becomes one "WA" run, and all runs share the same other fields.
    for (int32_t time : times) runs.push_back({time, "WA", 1, 0});
    return buildContest({{1, "T"}}, 1, runs, length);
  }
  // Moves the engine to `start` applied runs before the RunCursor is built over it.
  StandingsEngine& startAt(int32_t start) {
    replayed.engine.at(start);
    return replayed.engine;
  }

  ReplayedContest replayed;
  RunCursor cursor;
};

struct Step {
  Command command;
  int32_t cursor;  // after it
  bool recompute;
  bool redraw;
};

// Applies each command in turn from cursor 0, checking where each leaves the cursor.
void expectSteps(const std::vector<int32_t>& times, const ViewLimits& limits,
                 const std::vector<Step>& steps) {
  Replay replay(times);
  ViewState view;
  for (size_t i = 0; i < steps.size(); ++i) {
    // The same ViewState carries over between steps, so each step starts where the last one left
    // the view.
    const Reaction reaction = applyCommand(steps[i].command, replay.cursor, view, limits);
    EXPECT_EQ(replay.cursor.position(), steps[i].cursor) << "step " << i;
    EXPECT_EQ(reaction.recompute, steps[i].recompute) << "step " << i;
    EXPECT_EQ(reaction.redraw, steps[i].redraw) << "step " << i;
  }
}

// Minutes here are 0 1 1 3. Every cursor command reports recompute, even when the cursor cannot
// move, such as kStepBack at 0 or kStepForward at 4 of 4. Only kNone reports nothing.
TEST(ApplyCommand, CursorMovesRecomputeEvenWhenTheyCannotMove) {
  expectSteps({10, 70, 80, 200}, ViewLimits{},
              {
                  {C::kStepBack, 0, true, false},  // at the start it stays, and recomputes
                  {C::kToStart, 0, true, false},
                  {C::kStepForward, 1, true, false},
                  {C::kMinuteForward, 3, true, false},
                  {C::kToEnd, 4, true, false},
                  {C::kStepForward, 4, true, false},
                  {C::kToEnd, 4, true, false},
                  {C::kMinuteForward, 4, true, false},
                  {C::kMinuteBack, 3, true, false},
                  {C::kMinuteBack, 1, true, false},
                  {C::kToStart, 0, true, false},
                  {C::kMinuteBack, 0, true, false},
                  {C::kNone, 0, false, false},
              });
}

TEST(ApplyCommand, ScrollAndPlayOnlyWhereTheOutputAllows) {
  const std::vector<int32_t> times = {10, 70};
  // Whole screens on a pipe: nothing to scroll, no time to play in.
  expectSteps(times, ViewLimits{false, false, 100, 20},
              {{C::kRowDown, 0, false, false},
               {C::kPageDown, 0, false, false},
               {C::kLastPage, 0, false, false},
               {C::kPlay, 0, false, false},
               {C::kFaster, 0, false, false},
               // The view's own keys: q does not end, and nothing else shows a screen.
               {C::kQuitInView, 0, false, false},
               {C::kHelp, 0, false, false},
               {C::kColumnRight, 0, false, false},
               {C::kColumnPageRight, 0, false, false},
               {C::kColumnLeft, 0, false, false},
               {C::kPossibleRanks, 0, false, false},
               {C::kStepForward, 1, true, false}});
  // With default ViewLimits, kQuitInView does not quit, while kQuit still does.
  Replay replay(times);
  ViewState view;
  EXPECT_FALSE(applyCommand(C::kQuitInView, replay.cursor, view, ViewLimits{}).quit);
  EXPECT_TRUE(applyCommand(C::kQuit, replay.cursor, view, ViewLimits{}).quit);
}

TEST(ApplyCommand, PShowsThePossibleRanksUntilPressedAgain) {
  Replay replay({10, 70});
  ViewState view;
  const ViewLimits limits{true, true, 3, 3};
  // Showing possible ranks only redraws; the cursor does not move, so nothing is recomputed.
  const Reaction shown = applyCommand(C::kPossibleRanks, replay.cursor, view, limits);
  EXPECT_TRUE(view.possibleRanks);
  EXPECT_TRUE(shown.redraw);
  EXPECT_FALSE(shown.recompute);
  applyCommand(C::kStepForward, replay.cursor, view, limits);
  EXPECT_TRUE(view.possibleRanks) << "a step keeps the column";
  applyCommand(C::kPossibleRanks, replay.cursor, view, limits);
  EXPECT_FALSE(view.possibleRanks);
  // On a pipe nothing: the screen has no column for them.
  ViewState piped;
  // With default limits the command is ignored: no redraw and no change to the flag.
  EXPECT_FALSE(applyCommand(C::kPossibleRanks, replay.cursor, piped, ViewLimits{}).redraw);
  EXPECT_FALSE(piped.possibleRanks);
}

TEST(ApplyCommand, QEndsTheViewAsEscDoes) {
  Replay replay({10});
  ViewState view;
  const ViewLimits limits{true, true, 3, 3};
  const Reaction reaction = applyCommand(C::kQuitInView, replay.cursor, view, limits);
  EXPECT_TRUE(reaction.quit);
  EXPECT_FALSE(reaction.recompute);
}

// While help is open, the next key only closes it and redraws. kQuit does not quit, kStepForward
// does not move, kPlay does not start, and kRowDown leaves the offset at 0.
TEST(ApplyCommand, HelpShowsUntilTheNextKeyWhichDoesNothingElse) {
  const std::vector<int32_t> times = {10, 70};
  const ViewLimits limits{true, true, 3, 3};
  for (const Command next : {C::kStepForward, C::kQuit, C::kQuitInView, C::kHelp, C::kNone,
                             C::kRowDown, C::kPlay}) {
    Replay replay(times);
    ViewState view;
    EXPECT_TRUE(applyCommand(C::kHelp, replay.cursor, view, limits).redraw);
    EXPECT_TRUE(view.help);
    const Reaction closed = applyCommand(next, replay.cursor, view, limits);
    EXPECT_FALSE(view.help) << static_cast<int>(next);
    EXPECT_TRUE(closed.redraw);
    EXPECT_FALSE(closed.quit || closed.recompute || view.playing) << static_cast<int>(next);
    EXPECT_EQ(replay.cursor.position(), 0);
    EXPECT_EQ(view.offset, 0u);
  }
  // Asked for while playing, it stops play.
  Replay replay(times);
  ViewState view;
  // Play is started first so that the later kHelp can be seen stopping it.
  applyCommand(C::kPlay, replay.cursor, view, limits);
  ASSERT_TRUE(view.playing);
  applyCommand(C::kHelp, replay.cursor, view, limits);
  EXPECT_FALSE(view.playing);
  EXPECT_TRUE(view.help);
}

// Moves are clamped to the range 0 to 19. kColumnPageRight from 14 would reach 21 and stops at 19,
// kColumnPageLeft from 19 goes to 12, and from 5 it stops at 0.
TEST(ApplyCommand, ProblemColumnsScrollWithinTheirLastPage) {
  // 26 problems, 7 shown a page; the last page starts at 19.
  ViewLimits limits{true, true, 10, 10};
  limits.pageProblems = 7;
  limits.lastFirstProblem = 19;
  struct Case {
    size_t from;
    Command command;
    size_t to;
  };
  const Case cases[] = {
      {0, C::kColumnLeft, 0},       {0, C::kColumnRight, 1},       {18, C::kColumnRight, 19},
      {19, C::kColumnRight, 19},    {0, C::kColumnPageRight, 7},   {14, C::kColumnPageRight, 19},
      {19, C::kColumnPageLeft, 12}, {5, C::kColumnPageLeft, 0},    {3, C::kColumnLeft, 2},
  };
  for (const Case& c : cases) {
    Replay replay({});
    ViewState view;
    view.firstProblem = c.from;
    const Reaction reaction = applyCommand(c.command, replay.cursor, view, limits);
    EXPECT_EQ(view.firstProblem, c.to) << c.from << " " << static_cast<int>(c.command);
    EXPECT_TRUE(reaction.redraw);
    EXPECT_FALSE(reaction.recompute);
    EXPECT_EQ(view.offset, 0u) << "the rows stay";
  }
  // A window that grows takes the columns back within the new last page.
  ViewState view;
  view.firstProblem = 15;
  // Lowering lastFirstProblem stands in for a wider window; clampOffset then pulls firstProblem
  // from 15 down to the new limit, 0.
  limits.lastFirstProblem = 0;
  clampOffset(view, limits);
  EXPECT_EQ(view.firstProblem, 0u);
}

TEST(ApplyCommand, ScrollingKeepsTheOffsetWithinTheTable) {
  // With these limits the largest offset is 70 and a page is 30 rows. PageDown from 60 would reach
  // 90 and stops at 70, and PageUp from 20 stops at 0.
  const ViewLimits limits{true, true, 100, 30};
  struct Case {
    size_t from;
    Command command;
    size_t to;
  };
  const Case cases[] = {
      {0, C::kRowUp, 0},      {0, C::kRowDown, 1},    {69, C::kRowDown, 70}, {70, C::kRowDown, 70},
      {0, C::kPageDown, 30},  {60, C::kPageDown, 70}, {70, C::kPageUp, 40},  {20, C::kPageUp, 0},
      {50, C::kFirstPage, 0}, {0, C::kLastPage, 70},
  };
  Replay replay({});
  for (const Case& c : cases) {
    ViewState view;
    view.offset = c.from;
    const Reaction reaction = applyCommand(c.command, replay.cursor, view, limits);
    EXPECT_EQ(view.offset, c.to) << c.from << " " << static_cast<int>(c.command);
    EXPECT_TRUE(reaction.redraw);
    EXPECT_FALSE(reaction.recompute) << "scrolling does not recompute";
  }
  // A table that fits has nowhere to scroll.
  ViewState view;
  // With 10 and 10 the table fits, so even kLastPage keeps the offset at 0.
  applyCommand(C::kLastPage, replay.cursor, view, ViewLimits{true, true, 10, 10});
  EXPECT_EQ(view.offset, 0u);
  view.offset = 500;
  // clampOffset also brings an offset left too large, here 500, back to 70.
  clampOffset(view, limits);
  EXPECT_EQ(view.offset, 70u);
}

TEST(Play, AdvancesAMinuteABeatAndStopsOnAnyKeyButTheSpeedKeys) {
  // Minutes 2, 2, 3, 5, 9.
  Replay replay({130, 150, 200, 300, 570});
  RunCursor& cursor = replay.cursor;
  const ViewLimits limits{true, true, 3, 3};
  ViewState view;
  EXPECT_TRUE(applyCommand(C::kPlay, cursor, view, limits).redraw);
  ASSERT_TRUE(view.playing);
  EXPECT_EQ(playHint(view), "playing x1");
  EXPECT_EQ(cursor.beatMs(view, false), 250);

  // The first beat goes straight to the next run's minute.
  EXPECT_TRUE(cursor.beat(view).recompute);
  EXPECT_EQ(cursor.position(), 2);
  EXPECT_TRUE(cursor.beat(view).recompute);
  EXPECT_EQ(cursor.position(), 3);
  EXPECT_FALSE(cursor.beat(view).recompute) << "minute 4 has no runs";
  EXPECT_EQ(cursor.position(), 3);

  EXPECT_TRUE(applyCommand(C::kFaster, cursor, view, limits).redraw);
  EXPECT_TRUE(view.playing);
  EXPECT_EQ(playHint(view), "playing x2");
  EXPECT_EQ(cursor.beatMs(view, false), 125);
  for (int i = 0; i < 10; ++i) applyCommand(C::kFaster, cursor, view, limits);
  EXPECT_EQ(playHint(view), "playing x16") << "within bounds";
  for (int i = 0; i < 20; ++i) applyCommand(C::kSlower, cursor, view, limits);
  EXPECT_EQ(playHint(view), "playing x1/4");
  EXPECT_EQ(cursor.beatMs(view, false), 1000);

  // Any other key stops play, and is then handled as usual.
  const Reaction stop = applyCommand(C::kStepForward, cursor, view, limits);
  EXPECT_FALSE(view.playing);
  EXPECT_EQ(playHint(view), "");
  EXPECT_EQ(cursor.position(), 4);
  EXPECT_TRUE(stop.recompute && stop.redraw);

  // Space pauses; a key of no meaning only stops play.
  applyCommand(C::kPlay, cursor, view, limits);
  ASSERT_TRUE(view.playing);
  applyCommand(C::kPlay, cursor, view, limits);
  EXPECT_FALSE(view.playing);
  applyCommand(C::kPlay, cursor, view, limits);
  EXPECT_TRUE(applyCommand(C::kNone, cursor, view, limits).redraw);
  EXPECT_FALSE(view.playing);
  EXPECT_EQ(cursor.position(), 4);

  // Play ends at the last run.
  applyCommand(C::kPlay, cursor, view, limits);
  // The beat that reaches the last run, 5 of 5, also ends play. After that, kPlay has nothing left
  // to play and does not redraw.
  const Reaction last = cursor.beat(view);
  EXPECT_EQ(cursor.position(), 5);
  EXPECT_FALSE(view.playing);
  EXPECT_TRUE(last.recompute && last.redraw);
  EXPECT_FALSE(applyCommand(C::kPlay, cursor, view, limits).redraw) << "nothing to play";
}

// The keys that find stop play as any key does, and move nothing themselves: the find
// prompt does the rest.
TEST(Play, FindingKeysStopPlayAndMoveNothing) {
  const ViewLimits limits{true, true, 3, 3};
  for (Command command : {C::kFind, C::kFindNext, C::kFindPrevious}) {
    Replay replay({130, 150, 200});
    RunCursor& cursor = replay.cursor;
    ViewState view;
    view.offset = 1;
    applyCommand(C::kPlay, cursor, view, limits);
    ASSERT_TRUE(view.playing);
    // While playing, a find key only stops play with a redraw. When not playing the same key gives
    // no redraw, and in both cases the cursor and offset stay where they were.
    const Reaction reaction = applyCommand(command, cursor, view, limits);
    EXPECT_FALSE(view.playing) << static_cast<int>(command);
    EXPECT_TRUE(reaction.redraw && !reaction.recompute && !reaction.quit);
    EXPECT_EQ(cursor.position(), 0);
    EXPECT_EQ(view.offset, 1u);
    EXPECT_FALSE(applyCommand(command, cursor, view, limits).redraw) << "when not playing";
  }
}

TEST(ScrollsByHand, TheScrollKeysOnly) {
  // Only the row and page scroll commands count as scrolling by hand; cursor, play and find
  // commands do not.
  for (Command command : {C::kRowUp, C::kRowDown, C::kPageUp, C::kPageDown, C::kFirstPage,
                          C::kLastPage}) {
    EXPECT_TRUE(scrollsByHand(command)) << static_cast<int>(command);
  }
  for (Command command : {C::kNone, C::kQuit, C::kStepForward, C::kToEnd, C::kMinuteBack,
                          C::kPlay, C::kFind, C::kFindNext, C::kFindPrevious}) {
    EXPECT_FALSE(scrollsByHand(command)) << static_cast<int>(command);
  }
}

TEST(Play, FasterThanABeatPerFrameTakesMoreMinutesABeat) {
  Replay replay({0, 60, 120, 180, 240, 300, 360, 420, 480, 540});
  RunCursor& cursor = replay.cursor;
  ViewState view;
  const ViewLimits limits{true, true, 1, 1};
  applyCommand(C::kPlay, cursor, view, limits);
  // Four kFaster presses reach x16, but the beat stays at 62 ms and one beat covers four minutes
  // instead, taking the cursor past the runs of minutes 0 to 3.
  for (int i = 0; i < 4; ++i) applyCommand(C::kFaster, cursor, view, limits);
  EXPECT_EQ(cursor.beatMs(view, false), 62);
  cursor.beat(view);
  EXPECT_EQ(cursor.position(), 4) << "minutes 0 to 3";
}

TEST(Play, PastTheContestsEndGoesStraightToTheNextRun) {
  // A 10-minute contest with runs long after it.
  Replay replay({60, 6000, 60000}, 600, 1);
  RunCursor& cursor = replay.cursor;
  ViewState view;
  applyCommand(C::kPlay, cursor, view, ViewLimits{true, true, 1, 1});
  int beats = 0;
  // The 1000-beat cap keeps the loop finite if play never stops.
  while (view.playing && beats < 1000) {
    cursor.beat(view);
    ++beats;
  }
  EXPECT_EQ(cursor.position(), 3);
  EXPECT_LT(beats, 20);
}

}  // namespace
