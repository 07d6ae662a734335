// The awards ceremony in the key loop: the reveal is the loop's cursor, as the runs are the
// replay's. The same keys step, jump to either end, scroll and play; the two lines under the
// title tell each result and the medals it decided; the full-screen view follows the reveal
// up the board until the user scrolls, and again from the next step on.
#ifndef STANDINGS_APP_CEREMONY_H_
#define STANDINGS_APP_CEREMONY_H_

#include <string>
#include <string_view>

#include "console/console.h"
#include "contest/contest.h"
#include "standings/reveal.h"

// Draws the reveal's board as it stands, then moves it by the keys until Esc or the end of
// the input. `notice` and `follow` as for runReplay: a team found and followed takes the
// view from the reveal.
void runCeremony(const Contest& contest, Reveal& reveal, ConsoleIo& console,
                 const std::string& notice = std::string(), std::string_view follow = {});

#endif  // STANDINGS_APP_CEREMONY_H_
