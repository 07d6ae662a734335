/*
 * Carries out the ceremony's moves. RevealMoves maps the replay's step and end keys onto the
 * Reveal for applyCommand, and revealBeat reveals one result per beat of play, which revealBeatMs
 * times. followsAfter and revealOffset decide whether and where the view tracks the reveal. All
 * state lives in the Reveal and the ViewState passed in.
 */
#include "app/ceremony_controller.h"

#include <algorithm>

#include "app/follow.h"

namespace {

constexpr int kRevealBeatMs = 1000;
constexpr int kMedalHold = 3;  // beats

}  // namespace

bool RevealMoves::move(Command command) {
  switch (command) {
    case Command::kStepForward:
      reveal_.forward();
      return true;
    case Command::kStepBack:
      reveal_.back();
      return true;
    case Command::kToStart:
      reveal_.toStart();
      return true;
    case Command::kToEnd:
      reveal_.toEnd();
      return true;
    default:
      return false;
  }
}

bool RevealMoves::readyToPlay(ViewState& /*view*/) { return !reveal_.atEnd(); }

Reaction revealBeat(Reveal& reveal, ViewState& view) {
  Reaction reaction;
  if (!view.playing) return reaction;
  reaction.recompute = reveal.forward();
  if (reveal.atEnd()) {
    view.playing = false;
    reaction.redraw = true;
  }
  return reaction;
}

int revealBeatMs(const ViewState& view, bool hold) {
  // Each speed step halves or doubles the second: speed 2 gives 1000 >> 2 = 250 ms, speed -2 gives
  // 1000 << 2 = 4000 ms, and a hold triples either.
  const int beat = view.speed < 0 ? kRevealBeatMs << -view.speed : kRevealBeatMs >> view.speed;
  return hold ? kMedalHold * beat : beat;
}

bool followsAfter(Command command, const Reaction& reaction, bool following) {
  if (reaction.recompute) return true;
  return scrollsByHand(command) ? following && !reaction.redraw : following;
}

size_t revealOffset(const Reveal& reveal, const ViewLimits& limits) {
  size_t first = reveal.focusRow();
  size_t last = first;
  if (const std::optional<Reveal::Step> step = reveal.lastStep()) {
    // The last step's row is taken in only when it lies less than a page from the focus row; e.g.
    // focus 40 and rowTo 35 on a 20-row page centre on 35 + 5 / 2 = 37.
    if (std::max(first, step->rowTo) - std::min(first, step->rowTo) < limits.pageRows) {
      first = std::min(first, step->rowTo);
      last = std::max(last, step->rowTo);
    }
  }
  return followOffset(first + (last - first) / 2, limits.teams, limits.pageRows);
}
