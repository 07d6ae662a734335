// The key loop: reads the keys, moves a cursor (the replay's runs, run_cursor.h; a ceremony's
// reveal, reveal_cursor.h) and the view, keeps the beat of play, and draws the board where the
// cursor stands.
//
// To a file or pipe (and a terminal that cannot move its cursor) every key that steps or
// jumps writes one whole screen. In the full-screen view the keys already waiting are all
// applied before one frame shows them all, so keys never queue up behind frames nobody would
// see; the table scrolls, Space plays, `/` finds a team for the view to follow, and the view
// otherwise keeps what the cursor follows in sight until the user scrolls by hand.
#ifndef STANDINGS_APP_KEY_LOOP_H_
#define STANDINGS_APP_KEY_LOOP_H_

#include <string>
#include <string_view>

#include "app/board_cursor.h"
#include "console/console.h"
#include "contest/contest.h"

// Draws the board where the cursor stands, as it stands (nothing is made before the first
// screen), then moves it by the keys until Esc or the end of the input. `notice` (a few
// words: the run log was cut short) stands in the full-screen view's credit line until the
// first key. The full-screen view follows the first team whose name contains `follow`, if
// any does (find_prompt.h); an empty text follows none.
void runKeyLoop(const Contest& contest, BoardCursor& cursor, ConsoleIo& console,
                const std::string& notice = std::string(), std::string_view follow = {});

#endif  // STANDINGS_APP_KEY_LOOP_H_
