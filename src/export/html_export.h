// The standings as one self-contained HTML page (no other files, no scripts), UTF-8: the
// title, the moment, and the table with the screen's colours: solved green, rejected red,
// the first to solve a problem marked. The table scrolls sideways on a narrow screen rather
// than squeezing the page. Every text from the contest is escaped, and the page is
// well-formed XML as well, so that XML tools can read it.
#ifndef STANDINGS_EXPORT_HTML_EXPORT_H_
#define STANDINGS_EXPORT_HTML_EXPORT_H_

#include <ostream>

#include "contest/contest.h"
#include "standings/standings.h"

void writeHtml(const Contest& contest, const Standings& standings, std::ostream& out);

#endif  // STANDINGS_EXPORT_HTML_EXPORT_H_
