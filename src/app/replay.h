// The replay: the loop that reads the keys, moves the run cursor and the view, and draws.
//
// To a file or pipe (and a terminal that cannot move its cursor) every key that steps or
// jumps writes one whole screen, as the replay always did. In the full-screen view the keys
// already waiting are all applied before one frame shows them all, so keys never queue up
// behind frames nobody would see; the table scrolls, Space plays the contest, and `/` finds
// a team for the view to follow.
#ifndef STANDINGS_APP_REPLAY_H_
#define STANDINGS_APP_REPLAY_H_

#include <string_view>

#include "console/console.h"
#include "contest/contest.h"
#include "standings/standings_engine.h"

// Draws the engine's standings as they are, then replays until Esc or the end of the input.
// `notice` (a few words: the run log was cut short) stands in the full-screen view's credit
// line until the first key. The full-screen view follows the first team whose name contains
// `follow`, if any does (find_prompt.h); an empty text follows none.
void runReplay(const Contest& contest, StandingsEngine& engine, ConsoleIo& console,
               const std::string& notice = std::string(), std::string_view follow = {});

#endif  // STANDINGS_APP_REPLAY_H_
