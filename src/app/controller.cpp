#include "app/controller.h"

#include <algorithm>

#include "app/navigation.h"
#include "console/key_codes.h"

namespace {

// Play at speed 0 shows a contest minute every 250 ms; each step up doubles the speed, first
// by shorter beats, then, once a beat is as short as a frame is worth drawing on a large
// contest, by more minutes a beat.
constexpr int kBeatMs = 250;
constexpr int kShortestBeatSpeed = 2;  // beats of 62 ms
constexpr int kSlowest = -2;           // a minute a second
constexpr int kFastest = 4;            // sixteen minutes in 250 ms

Command keyAfterPrefix(int code) {
  switch (code) {
    case kKeyRight:
      return Command::kStepForward;
    case kKeyLeft:
      return Command::kStepBack;
    case kKeyHome:
      return Command::kToStart;
    case kKeyEnd:
      return Command::kToEnd;
    case kKeyCtrlRight:
      return Command::kMinuteForward;
    case kKeyCtrlLeft:
      return Command::kMinuteBack;
    case kKeyUp:
      return Command::kRowUp;
    case kKeyDown:
      return Command::kRowDown;
    case kKeyPageUp:
      return Command::kPageUp;
    case kKeyPageDown:
      return Command::kPageDown;
    case kKeyCtrlHome:
      return Command::kFirstPage;
    case kKeyCtrlEnd:
      return Command::kLastPage;
    default:
      return Command::kNone;
  }
}

Command character(int code) {
  switch (code) {
    case kKeyRight:  // M
      return Command::kStepForward;
    case kKeyLeft:  // K
      return Command::kStepBack;
    case ' ':
      return Command::kPlay;
    case '+':
      return Command::kFaster;
    case '-':
      return Command::kSlower;
    default:
      return Command::kNone;
  }
}

size_t lastOffset(const ViewLimits& limits) {
  return limits.teams > limits.pageRows ? limits.teams - limits.pageRows : 0;
}

Reaction moveCursor(int32_t& cursor, int32_t to) {
  cursor = to;
  Reaction reaction;
  reaction.recompute = true;
  return reaction;
}

Reaction scroll(ViewState& view, const ViewLimits& limits, size_t to) {
  Reaction reaction;
  if (!limits.scrolls) return reaction;
  view.offset = std::min(to, lastOffset(limits));
  reaction.redraw = true;
  return reaction;
}

Reaction startPlay(const RunList& runs, int32_t cursor, ViewState& view, const ViewLimits& limits) {
  Reaction reaction;
  if (!limits.plays || cursor >= lastCursor(runs)) return reaction;
  view.playing = true;
  // The first beat applies the next run's minute, however far ahead it lies.
  view.playMinute = int64_t{runMinute(runs[static_cast<size_t>(cursor)])} - 1;
  reaction.redraw = true;
  return reaction;
}

}  // namespace

Command KeyCommands::take(int code) {
  code &= 0xFF;
  if (code == kKeyPrefix || code == kKeyPadPrefix) {
    afterPrefix_ = true;
    return Command::kPending;
  }
  const bool afterPrefix = afterPrefix_;
  afterPrefix_ = false;
  if (code == kKeyEscape) return Command::kQuit;
  return afterPrefix ? keyAfterPrefix(code) : character(code);
}

Reaction applyCommand(Command command, const RunList& runs, int32_t& cursor, ViewState& view,
                      const ViewLimits& limits) {
  Reaction reaction;
  if (command == Command::kPending) return reaction;
  if (view.playing) {
    if (command == Command::kFaster || command == Command::kSlower) {
      view.speed =
          std::clamp(view.speed + (command == Command::kFaster ? 1 : -1), kSlowest, kFastest);
      reaction.redraw = true;
      return reaction;
    }
    view.playing = false;
    reaction.redraw = true;
    // Space pauses; it does not start play again at once.
    if (command == Command::kPlay || command == Command::kNone) return reaction;
  }

  const int32_t last = lastCursor(runs);
  Reaction moved;
  switch (command) {
    case Command::kQuit:
      moved.quit = true;
      break;
    case Command::kStepForward:
      moved = moveCursor(cursor, std::min(cursor + 1, last));
      break;
    case Command::kStepBack:
      moved = moveCursor(cursor, std::max(cursor - 1, 0));
      break;
    case Command::kToStart:
      moved = moveCursor(cursor, 0);
      break;
    case Command::kToEnd:
      moved = moveCursor(cursor, last);
      break;
    case Command::kMinuteForward:
      moved = moveCursor(cursor, minuteForward(runs, cursor));
      break;
    case Command::kMinuteBack:
      moved = moveCursor(cursor, minuteBack(runs, cursor));
      break;
    case Command::kRowUp:
      moved = scroll(view, limits, view.offset > 0 ? view.offset - 1 : 0);
      break;
    case Command::kRowDown:
      moved = scroll(view, limits, view.offset + 1);
      break;
    case Command::kPageUp:
      moved = scroll(view, limits,
                     view.offset - std::min(view.offset, std::max<size_t>(limits.pageRows, 1)));
      break;
    case Command::kPageDown:
      moved = scroll(view, limits, view.offset + std::max<size_t>(limits.pageRows, 1));
      break;
    case Command::kFirstPage:
      moved = scroll(view, limits, 0);
      break;
    case Command::kLastPage:
      moved = scroll(view, limits, lastOffset(limits));
      break;
    case Command::kPlay:
      moved = startPlay(runs, cursor, view, limits);
      break;
    case Command::kPending:
    case Command::kNone:
    case Command::kFaster:
    case Command::kSlower:
      break;
  }
  moved.redraw = moved.redraw || reaction.redraw;
  return moved;
}

Reaction playTick(const RunList& runs, int32_t contestDuration, int32_t& cursor, ViewState& view) {
  Reaction reaction;
  if (!view.playing) return reaction;
  const int32_t last = lastCursor(runs);
  view.playMinute += int64_t{1} << std::max(view.speed - kShortestBeatSpeed, 0);
  const int32_t before = cursor;
  cursor = advanceToMinute(runs, cursor, view.playMinute);
  // Past the contest's length the clock has nothing left to show between two runs: it goes
  // straight on to the next one.
  if (cursor < last && view.playMinute >= contestDuration / 60) {
    const int64_t next = runMinute(runs[static_cast<size_t>(cursor)]);
    if (next > view.playMinute + 1) view.playMinute = next - 1;
  }
  if (cursor >= last) {
    view.playing = false;
    reaction.redraw = true;
  }
  reaction.recompute = cursor != before;
  return reaction;
}

int playIntervalMs(const ViewState& view) {
  if (view.speed < 0) return kBeatMs << -view.speed;
  return kBeatMs >> std::min(view.speed, kShortestBeatSpeed);
}

std::string playHint(const ViewState& view) {
  if (!view.playing) return std::string();
  if (view.speed >= 0) return "playing x" + std::to_string(1 << view.speed);
  return "playing x1/" + std::to_string(1 << -view.speed);
}

void clampOffset(ViewState& view, const ViewLimits& limits) {
  view.offset = std::min(view.offset, lastOffset(limits));
}
