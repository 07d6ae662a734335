#include "app/reveal_cursor.h"

#include <algorithm>

#include "app/follow.h"
#include "view/ceremony_lines.h"

namespace {

constexpr int kRevealBeatMs = 1000;
constexpr int kMedalHold = 3;  // beats

}  // namespace

bool RevealCursor::move(Command command) {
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

bool RevealCursor::readyToPlay(ViewState& /*view*/) { return !reveal_.atEnd(); }

Reaction RevealCursor::beat(ViewState& view) {
  Reaction reaction;
  if (!view.playing) return reaction;
  reaction.recompute = reveal_.forward();
  if (reveal_.atEnd()) {
    view.playing = false;
    reaction.redraw = true;
  }
  return reaction;
}

int RevealCursor::beatMs(const ViewState& view, bool afterBeat) {
  const int beat = view.speed < 0 ? kRevealBeatMs << -view.speed : kRevealBeatMs >> view.speed;
  // For the room to cheer.
  const bool hold = afterBeat && stepNamedAwards(reveal_);
  return hold ? kMedalHold * beat : beat;
}

const SummaryLine* RevealCursor::summaryLines() {
  lines_ = ceremonyLines(contest_, reveal_, reveal_.standings());
  return lines_.data();
}

int64_t RevealCursor::boldTeam() {
  const std::optional<Reveal::Step> step = reveal_.lastStep();
  return step ? int64_t{step->team} : -1;
}

std::vector<std::string> RevealCursor::clock() { return ceremonyClock(reveal_); }

std::optional<size_t> RevealCursor::followedOffset(const ViewLimits& limits) {
  size_t first = reveal_.focusRow();
  size_t last = first;
  if (const std::optional<Reveal::Step> step = reveal_.lastStep()) {
    if (std::max(first, step->rowTo) - std::min(first, step->rowTo) < limits.pageRows) {
      first = std::min(first, step->rowTo);
      last = std::max(last, step->rowTo);
    }
  }
  return followOffset(first + (last - first) / 2, limits.teams, limits.pageRows);
}
