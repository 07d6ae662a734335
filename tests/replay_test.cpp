#include "app/replay.h"

#include <gtest/gtest.h>

#include "console/key_codes.h"
#include "contest_builder.h"
#include "recording_sink.h"

namespace {

class ReplayTest : public testing::Test {
 protected:
  // Runs the key loop over `codes`, then the end of input; returns the screens drawn.
  int play(ContestState& state, std::vector<int> codes) {
    codes.push_back(kKeyEnd);
    size_t next = 0;
    RecordingSink sink(true);
    ScreenStream out(sink);
    keyLoop(
        state, [&] { return codes.at(next++); }, out);
    consumed = next;
    int screens = 0;
    for (size_t at = sink.written.find("{clear}"); at != std::string::npos;
         at = sink.written.find("{clear}", at + 1)) {
      ++screens;
    }
    return screens;
  }

  size_t consumed = 0;
};

TEST_F(ReplayTest, CursorStaysWithinTheRunsAndEveryStepRedraws) {
  auto state = buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}, {120, "OK", 1, 0}}, 600);
  EXPECT_EQ(play(*state, {kKeyLeft}), 1);
  EXPECT_EQ(state->cursor, 0);
  EXPECT_EQ(play(*state, {'M', 'M', 'M'}), 3);
  EXPECT_EQ(state->cursor, 2);
  EXPECT_EQ(state->shownMinute, 10);
  EXPECT_EQ(play(*state, {kKeyPrefix, kKeyLeft}), 1);
  EXPECT_EQ(state->cursor, 1);
  EXPECT_EQ(state->shownMinute, 1);
}

TEST_F(ReplayTest, OtherCodesDoNothing) {
  auto state = buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}});
  EXPECT_EQ(play(*state, {kKeyPrefix, 0, 'm', 'k', 'x'}), 0);
  EXPECT_EQ(state->cursor, 0);
}

TEST_F(ReplayTest, OnlyTheLowByteOfACodeCounts) {
  auto state = buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}});
  EXPECT_EQ(play(*state, {0x100 + kKeyRight}), 1);
  EXPECT_EQ(state->cursor, 1);
}

TEST_F(ReplayTest, EscEndsTheLoopAtOnce) {
  auto state = buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}});
  EXPECT_EQ(play(*state, {kKeyEscape, 'M', 'M'}), 0);
  EXPECT_EQ(consumed, 1u);
}

TEST_F(ReplayTest, RedrawAfterResumeDoesNotStep) {
  auto state = buildContest({{1, "T"}}, 1, {{60, "WA", 1, 0}});
  EXPECT_EQ(play(*state, {kKeyRedraw}), 1);
  EXPECT_EQ(state->cursor, 0);
}

TEST_F(ReplayTest, WithoutRunsEveryStepShowsTheContestLength) {
  auto state = buildContest({{1, "T"}}, 1, {}, 900);
  EXPECT_EQ(play(*state, {'M', 'K'}), 2);
  EXPECT_EQ(state->cursor, 0);
  EXPECT_EQ(state->shownMinute, 15);
}

}  // namespace
