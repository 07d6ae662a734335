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

// `masked` (for a terminal): the contest's texts first go through the printable rule, as
// the table shows them (a control or bidirectional control becomes "?"; text/charset.h).
void writeHtml(const Contest& contest, const Standings& standings, std::ostream& out,
               bool masked = false);

#endif  // STANDINGS_EXPORT_HTML_EXPORT_H_
