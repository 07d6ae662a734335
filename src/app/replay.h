// The replay: the run cursor and the loop that moves it under the keys.
#ifndef STANDINGS_APP_REPLAY_H_
#define STANDINGS_APP_REPLAY_H_

#include <functional>

#include "view/screen_stream.h"
#include "state/contest_state.h"

// Move the cursor one run forward or back, clamped to 0..runs.size(), and recompute. Both
// recompute even when the cursor is already at its end.
void stepForward(ContestState& state);
void stepBack(ContestState& state);

// Reads key codes until Esc or the end of the input: right arrow or M steps forward, left
// arrow or K steps back, each followed by a redraw; every other code is passed over.
void keyLoop(ContestState& state, const std::function<int()>& readKey, ScreenStream& out);

#endif  // STANDINGS_APP_REPLAY_H_
