// The standings as one self-contained HTML page (no other files, no scripts), UTF-8: the
// title, the moment (and for a feed how far it reaches), and the table with the screen's
// colours: solved green, rejected red, pending blue, the first to solve a problem marked;
// where the contest names organisations, a column of them with their countries. The header
// row stays at the top of the window while the rows scroll under it; on a narrow screen the
// page scrolls sideways rather than squeezing the table. Every text from the contest is
// escaped, and the page is well-formed XML as well, so that XML tools can read it.
#ifndef STANDINGS_EXPORT_HTML_EXPORT_H_
#define STANDINGS_EXPORT_HTML_EXPORT_H_

#include <cstdint>
#include <ostream>

#include "contest/contest.h"
#include "standings/reveal.h"
#include "standings/standings.h"

struct HtmlOptions {
  // The medals: the rows of medal ranks shaded gold, silver and bronze; null: none.
  const Medals* medals = nullptr;
  // For a projector: large type, and the board rolling slowly up under its header.
  bool projector = false;
  // For a terminal: the contest's texts first go through the printable rule, as the table
  // shows them (a control or bidirectional control becomes "?"; text/charset.h).
  bool masked = false;
  // Seconds after which a browser loads the page again, for a board that is written anew
  // while a contest runs; 0: never.
  int32_t refreshSeconds = 0;
};

void writeHtml(const Contest& contest, const Standings& standings, std::ostream& out,
               const HtmlOptions& options = {});

#endif  // STANDINGS_EXPORT_HTML_EXPORT_H_
