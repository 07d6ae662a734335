// The two lines under the title in a ceremony, in place of the last success and submission:
// what the last step revealed and how the team moved (or where the board froze, before the
// first), then the medals the step decided (or how many results are left to reveal).
#ifndef STANDINGS_VIEW_CEREMONY_LINES_H_
#define STANDINGS_VIEW_CEREMONY_LINES_H_

#include <array>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "standings/reveal.h"
#include "view/standings_screen.h"

// `standings` is the reveal's board as it stands.
std::array<SummaryLine, 2> ceremonyLines(const Contest& contest, const Reveal& reveal,
                                         const Standings& standings);

// What the footer line of the full-screen view says in a ceremony (BoardView::clock): where
// the board froze and how many results are out, then "minute" before the figures.
std::vector<std::string> ceremonyClock(const Reveal& reveal);

// True when the last step named an award: play holds the board longer then.
bool stepNamedAwards(const Reveal& reveal);

#endif  // STANDINGS_VIEW_CEREMONY_LINES_H_
