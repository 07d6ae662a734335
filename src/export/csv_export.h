// The standings as CSV (RFC 4180): UTF-8, CR LF line ends, a field quoted when it holds a
// comma, a quote or a line break. A header row "rank,team,solved,penalty," and the problems'
// labels, then a row per team in board order; a problem's field is empty when untouched,
// else the screen's text ("+", "+2", "-1", "?3" pending). Where the contest names
// organisations, "organization,country" come after the team; with the possible ranks given
// and a cell of the board pending, "bestRank,worstRank" after the problems (the ranks each
// team can still finish at); with the awards given, an "awards" field last: the team's settled awards, as
// "Gold medal; First to solve C".
//
// A spreadsheet takes a field that starts with = + - or @ (or a tab or carriage return,
// which some of them pass over first) for a formula, which a team's name must never become.
// Such a text field (a name, a problem's label) is guarded, as the usual advice has it, by a
// "'" in front, which spreadsheets show as text and hide; the counts ("-1") never are.
#ifndef STANDINGS_EXPORT_CSV_EXPORT_H_
#define STANDINGS_EXPORT_CSV_EXPORT_H_

#include <ostream>
#include <string>
#include <string_view>

#include "contest/contest.h"
#include "export/board_facts.h"
#include "standings/standings.h"

// How the contest's texts go into the fields.
struct CsvTexts {
  // Texts that would be formulas get their "'"; false writes the data as it is, for
  // programs that read the file as data.
  bool guardFormulas = true;
  // For a terminal: every character the printable rule does not show as it is (a control,
  // a bidirectional control) becomes "?", as the table shows it (text/charset.h).
  bool masked = false;
};

void writeCsv(const Contest& contest, const Standings& standings, std::ostream& out,
              const CsvTexts& texts = CsvTexts(), const BoardFacts& facts = BoardFacts());

// One text field: `text` as UTF-8 (bytes that are not replaced by U+FFFD), guarded and
// masked as `texts` says, quoted where needed.
void appendCsvField(std::string& out, std::string_view text, const CsvTexts& texts = CsvTexts());

// True when a spreadsheet would take `text` for a formula.
bool looksLikeFormula(std::string_view text);

#endif  // STANDINGS_EXPORT_CSV_EXPORT_H_
