// The standings screen, drawn whole at every step: contest name, the last accepted and last
// counted submission, the ranked table in colour, and the footer.
#ifndef STANDINGS_VIEW_STANDINGS_SCREEN_H_
#define STANDINGS_VIEW_STANDINGS_SCREEN_H_

#include "view/screen_stream.h"
#include "state/contest_state.h"

// Sorts the teams into ranking order (the only change it makes to the state), clears the
// display and writes the screen from the top. Leaves grey in force.
void drawStandings(ContestState& state, ScreenStream& out);

#endif  // STANDINGS_VIEW_STANDINGS_SCREEN_H_
