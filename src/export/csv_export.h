// The standings as CSV (RFC 4180): UTF-8, CR LF line ends, a field quoted when it holds a
// comma, a quote or a line break. A header row "rank,team,solved,penalty," and the problems'
// labels, then a row per team in board order; a problem's field is empty when untouched,
// else the screen's text ("+", "+2", "-1").
#ifndef STANDINGS_EXPORT_CSV_EXPORT_H_
#define STANDINGS_EXPORT_CSV_EXPORT_H_

#include <ostream>
#include <string>
#include <string_view>

#include "contest/contest.h"
#include "standings/standings.h"

void writeCsv(const Contest& contest, const Standings& standings, std::ostream& out);

// One field: `text` as UTF-8 (bytes that are not replaced by U+FFFD), quoted where needed.
void appendCsvField(std::string& out, std::string_view text);

#endif  // STANDINGS_EXPORT_CSV_EXPORT_H_
