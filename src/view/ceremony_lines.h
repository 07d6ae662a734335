// The two lines under the title in a ceremony, in place of the last success and submission:
// what the last step revealed and how the team moved (or where the board froze, before the
// first), then the awards the step named (or how many results are left to reveal).
#ifndef STANDINGS_VIEW_CEREMONY_LINES_H_
#define STANDINGS_VIEW_CEREMONY_LINES_H_

#include <array>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "standings/reveal.h"
#include "text/charset.h"
#include "view/standings_screen.h"

// `standings` is the reveal's board as it stands. With `columns` (the full-screen view's
// window; 0 for files and pipes, whose lines are whole) and the `charset` that shows the
// contest's texts there, each line fits the window after the space before it: the result is
// told in fewer words, or over both lines where the second only counts the results left, and
// a line still too wide ends at a word with a mark of the cut. A word is never cut but a
// first one wider than the window.
std::array<SummaryLine, 2> ceremonyLines(const Contest& contest, const Reveal& reveal,
                                         const Standings& standings, size_t columns = 0,
                                         const Charset* charset = nullptr);

// What the footer line of the full-screen view says in a ceremony (BoardView::clock): where
// the board froze and how many results are out, then "minute" before the figures.
std::vector<std::string> ceremonyClock(const Reveal& reveal);

#endif  // STANDINGS_VIEW_CEREMONY_LINES_H_
