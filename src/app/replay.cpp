#include "app/replay.h"

#include "console/key_codes.h"
#include "view/standings_screen.h"
#include "standings/standings_computation.h"

void stepForward(ContestState& state) {
  const auto runCount = static_cast<int32_t>(state.runs.size());
  if (state.cursor < runCount) ++state.cursor;
  recomputeStandings(state, state.cursor);
}

void stepBack(ContestState& state) {
  if (state.cursor > 0) --state.cursor;
  recomputeStandings(state, state.cursor);
}

void keyLoop(ContestState& state, const std::function<int()>& readKey, ScreenStream& out) {
  while (true) {
    int code = readKey();
    if (code == kKeyEnd) return;
    if (code == kKeyRedraw) {
      drawStandings(state, out);
      continue;
    }
    // Only the low byte counts: the arrow prefix 224 then falls through as "other".
    switch (static_cast<signed char>(code & 0xFF)) {
      case kKeyEscape:
        return;
      case kKeyRight:
        stepForward(state);
        drawStandings(state, out);
        break;
      case kKeyLeft:
        stepBack(state);
        drawStandings(state, out);
        break;
      default:
        break;
    }
  }
}
