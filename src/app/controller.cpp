/*
 * Turns keys into commands and commands into changes of a cursor and a ViewState. commandForKey
 * looks a key up in a fixed table. applyCommand first closes the help or stops play, then hands
 * moves to a CursorMoves (the run cursor here, the reveal in the ceremony) or scrolls rows and
 * columns within the ViewLimits. playTick and playIntervalMs drive play by contest minutes. The
 * returned Reaction tells the caller to quit, rebuild the board or only redraw.
 */
#include "app/controller.h"

#include <algorithm>

#include "app/navigation.h"

namespace {

// Play at speed 0 shows a contest minute every 250 ms; each step up doubles the speed, first
// by shorter beats, then, once a beat is as short as a frame is worth drawing on a large
// contest, by more minutes a beat.
constexpr int kBeatMs = 250;
// From this speed up, beats stay at 250 >> 2 = 62 ms and playTick adds 2^(speed-2) minutes a beat
// instead: at kFastest, 4 minutes a beat makes sixteen in about 250 ms.
constexpr int kShortestBeatSpeed = 2;  // beats of 62 ms
constexpr int kSlowest = -2;           // a minute a second
constexpr int kFastest = 4;            // sixteen minutes in 250 ms

struct Binding {
  Key key;
  Command command;
};

// commandForKey scans this in order and the first match wins, so a key listed twice would only
// ever reach its first command.
constexpr Binding kBindings[] = {
    {Key::named(KeyName::kEscape), Command::kQuit},
    {Key::named(KeyName::kRight), Command::kStepForward},
    {Key::typed('M'), Command::kStepForward},
    {Key::named(KeyName::kLeft), Command::kStepBack},
    {Key::typed('K'), Command::kStepBack},
    {Key::named(KeyName::kHome), Command::kToStart},
    {Key::named(KeyName::kEnd), Command::kToEnd},
    {Key::named(KeyName::kCtrlRight), Command::kMinuteForward},
    {Key::named(KeyName::kCtrlLeft), Command::kMinuteBack},
    {Key::named(KeyName::kUp), Command::kRowUp},
    {Key::named(KeyName::kDown), Command::kRowDown},
    {Key::named(KeyName::kPageUp), Command::kPageUp},
    {Key::named(KeyName::kPageDown), Command::kPageDown},
    {Key::named(KeyName::kShiftPageUp), Command::kColumnPageLeft},
    {Key::named(KeyName::kShiftPageDown), Command::kColumnPageRight},
    {Key::typed('<'), Command::kColumnLeft},
    {Key::typed('>'), Command::kColumnRight},
    {Key::typed('q'), Command::kQuitInView},
    {Key::typed('?'), Command::kHelp},
    {Key::named(KeyName::kF1), Command::kHelp},
    {Key::named(KeyName::kCtrlHome), Command::kFirstPage},
    {Key::named(KeyName::kCtrlEnd), Command::kLastPage},
    {Key::typed(' '), Command::kPlay},
    {Key::typed('+'), Command::kFaster},
    {Key::typed('-'), Command::kSlower},
    {Key::typed('/'), Command::kFind},
    {Key::typed('n'), Command::kFindNext},
    {Key::typed('N'), Command::kFindPrevious},
};

// When every team fits, the only offset is 0; e.g. 50 teams on a 20-row page allow offsets 0 to
// 30.
size_t lastOffset(const ViewLimits& limits) {
  return limits.teams > limits.pageRows ? limits.teams - limits.pageRows : 0;
}

Reaction scroll(ViewState& view, const ViewLimits& limits, size_t to) {
  Reaction reaction;
  // When the table is not cut to a window, nothing scrolls and the Reaction stays empty, so no
  // redraw is asked for.
  if (!limits.scrolls) return reaction;
  view.offset = std::min(to, lastOffset(limits));
  reaction.redraw = true;
  return reaction;
}

Reaction scrollColumns(ViewState& view, const ViewLimits& limits, size_t to) {
  Reaction reaction;
  if (!limits.scrolls) return reaction;
  view.firstProblem = std::min(to, limits.lastFirstProblem);
  reaction.redraw = true;
  return reaction;
}

Reaction startPlay(CursorMoves& moves, ViewState& view, const ViewLimits& limits) {
  Reaction reaction;
  // Play needs a person at a terminal and a cursor with something left; readyToPlay may also set
  // the play minute it starts from.
  if (!limits.plays || !moves.readyToPlay(view)) return reaction;
  view.playing = true;
  reaction.redraw = true;
  return reaction;
}

// The run cursor: the leading runs applied.
class RunMoves : public CursorMoves {
 public:
  RunMoves(const RunList& runs, int32_t& cursor) : runs_(runs), cursor_(cursor) {}

  bool move(Command command) override {
    // Stepping forward at the last cursor sets it to where it already was and still returns true,
    // which the caller takes as a recompute.
    const int32_t last = lastCursor(runs_);
    switch (command) {
      case Command::kStepForward:
        cursor_ = std::min(cursor_ + 1, last);
        break;
      case Command::kStepBack:
        cursor_ = std::max(cursor_ - 1, 0);
        break;
      case Command::kToStart:
        cursor_ = 0;
        break;
      case Command::kToEnd:
        cursor_ = last;
        break;
      case Command::kMinuteForward:
        cursor_ = minuteForward(runs_, cursor_);
        break;
      case Command::kMinuteBack:
        cursor_ = minuteBack(runs_, cursor_);
        break;
      default:
        return false;
    }
    return true;
  }

  bool readyToPlay(ViewState& view) override {
    if (cursor_ >= lastCursor(runs_)) return false;
    // The first beat applies the next run's minute, however far ahead it lies.
    view.playMinute = int64_t{runMinute(runs_[static_cast<size_t>(cursor_)].time)} - 1;
    return true;
  }

 private:
  const RunList& runs_;
  int32_t& cursor_;
};

}  // namespace

Command commandForKey(const Key& key) {
  for (const Binding& binding : kBindings) {
    if (binding.key == key) return binding.command;
  }
  return Command::kNone;
}

Reaction applyCommand(Command command, CursorMoves& moves, ViewState& view,
                      const ViewLimits& limits) {
  Reaction reaction;
  // While the help shows, any key only closes it; even Esc does nothing more on that press.
  if (view.help) {
    view.help = false;
    reaction.redraw = true;
    return reaction;
  }
  if (view.playing) {
    // Only + and - keep play going; they change the speed, held between kSlowest and kFastest.
    if (command == Command::kFaster || command == Command::kSlower) {
      view.speed =
          std::clamp(view.speed + (command == Command::kFaster ? 1 : -1), kSlowest, kFastest);
      reaction.redraw = true;
      return reaction;
    }
    // Any other key pauses play first and then still acts below; this redraw is merged into the
    // result at the end.
    view.playing = false;
    reaction.redraw = true;
    // Space pauses; it does not start play again at once.
    if (command == Command::kPlay || command == Command::kNone) return reaction;
  }

  Reaction moved;
  switch (command) {
    case Command::kQuit:
      moved.quit = true;
      break;
    case Command::kStepForward:
    case Command::kStepBack:
    case Command::kToStart:
    case Command::kToEnd:
    case Command::kMinuteForward:
    case Command::kMinuteBack:
      moved.recompute = moves.move(command);
      break;
    case Command::kRowUp:
      // Offsets are unsigned, so a step back is floored at zero before it is subtracted; steps
      // forward are clamped to lastOffset by scroll.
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
      moved = startPlay(moves, view, limits);
      break;
    case Command::kQuitInView:
      // q quits only when the table scrolls, that is in the full-screen view; on a pipe it means
      // nothing.
      moved.quit = limits.scrolls;
      break;
    case Command::kHelp:
      view.help = limits.scrolls;
      moved.redraw = limits.scrolls;
      break;
    case Command::kColumnLeft:
      moved = scrollColumns(view, limits, view.firstProblem > 0 ? view.firstProblem - 1 : 0);
      break;
    case Command::kColumnRight:
      moved = scrollColumns(view, limits, view.firstProblem + 1);
      break;
    case Command::kColumnPageLeft:
      moved = scrollColumns(
          view, limits,
          view.firstProblem - std::min(view.firstProblem, std::max<size_t>(limits.pageProblems, 1)));
      break;
    case Command::kColumnPageRight:
      moved = scrollColumns(view, limits,
                            view.firstProblem + std::max<size_t>(limits.pageProblems, 1));
      break;
    case Command::kNone:
    case Command::kFaster:
    case Command::kSlower:
    // The loop finds; here they only stop play, as any key does.
    case Command::kFind:
    case Command::kFindNext:
    case Command::kFindPrevious:
      break;
  }
  // The pause's redraw is kept even when the command itself changed nothing.
  moved.redraw = moved.redraw || reaction.redraw;
  return moved;
}

Reaction applyCommand(Command command, const RunList& runs, int32_t& cursor, ViewState& view,
                      const ViewLimits& limits) {
  RunMoves moves(runs, cursor);
  return applyCommand(command, moves, view, limits);
}

Reaction playTick(const RunList& runs, int32_t contestDuration, int32_t& cursor, ViewState& view) {
  Reaction reaction;
  if (!view.playing) return reaction;
  const int32_t last = lastCursor(runs);
  // Minutes per beat: 1 up to speed 2, then doubling with each step, so 2 at speed 3 and 4 at
  // speed 4.
  view.playMinute += int64_t{1} << std::max(view.speed - kShortestBeatSpeed, 0);
  const int32_t before = cursor;
  cursor = advanceToMinute(runs, cursor, view.playMinute);
  // Past the contest's length the clock has nothing left to show between two runs: it goes
  // straight on to the next one.
  if (cursor < last && view.playMinute >= contestDuration / kSecondsPerMinute) {
    const int64_t next = runMinute(runs[static_cast<size_t>(cursor)].time);
    // This sets the clock to one minute before the next run, so the next beat lands on it; e.g. at
    // minute 300 with the next run at minute 320, the clock goes to 319.
    if (next > view.playMinute + 1) view.playMinute = next - 1;
  }
  // Reaching the last cursor ends play and asks for a redraw, since play's state has changed.
  if (cursor >= last) {
    view.playing = false;
    reaction.redraw = true;
  }
  // Recompute only when the cursor moved; a beat through a minute without runs changes nothing.
  reaction.recompute = cursor != before;
  return reaction;
}

int playIntervalMs(const ViewState& view) {
  // Below speed 0, beats lengthen: -1 gives 500 ms and -2 gives 1000 ms. Above 0, they shorten to
  // 250 >> 2 = 62 ms and go no shorter.
  if (view.speed < 0) return kBeatMs << -view.speed;
  return kBeatMs >> std::min(view.speed, kShortestBeatSpeed);
}

std::string playHint(const ViewState& view) {
  if (!view.playing) return std::string();
  // Speed 2 reads "x4", and speed -1 reads "x1/2".
  if (view.speed >= 0) return "playing x" + std::to_string(1 << view.speed);
  return "playing x1/" + std::to_string(1 << -view.speed);
}

// Only row and page scrolls count here; column scrolls do not, so in the ceremony they leave
// following as it was.
bool scrollsByHand(Command command) {
  switch (command) {
    case Command::kRowUp:
    case Command::kRowDown:
    case Command::kPageUp:
    case Command::kPageDown:
    case Command::kFirstPage:
    case Command::kLastPage:
      return true;
    default:
      return false;
  }
}

// Brings offsets set under older limits within the new last page; e.g. offset 30 with 40 teams on
// a 20-row page becomes 20.
void clampOffset(ViewState& view, const ViewLimits& limits) {
  view.offset = std::min(view.offset, lastOffset(limits));
  view.firstProblem = std::min(view.firstProblem, limits.lastFirstProblem);
}
