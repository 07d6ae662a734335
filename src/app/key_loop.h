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

#include "app/board_cursor.h"
#include "console/console.h"
#include "contest/contest.h"
#include "standings/awards.h"

// What the full-screen view is told besides the cursor.
struct KeyLoopOptions {
  // A few words (the run log was cut short, submissions have no judgement) that stand in
  // the credit line until the first key.
  std::string notice;
  // The view follows the first team whose name contains this text, if any does
  // (find_prompt.h); an empty text follows none.
  std::string follow;
  // The medals, for the words on the possible ranks of the team followed.
  Medals medals;
};

// Draws the board where the cursor stands, as it stands (nothing is made before the first
// screen), then moves it by the keys until Esc or the end of the input.
void runKeyLoop(const Contest& contest, BoardCursor& cursor, ConsoleIo& console,
                const KeyLoopOptions& options = KeyLoopOptions());

#endif  // STANDINGS_APP_KEY_LOOP_H_
