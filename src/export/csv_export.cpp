/*
 * Writes the standings as CSV: the header row here, then each board row through writeRows, with
 * CsvRows adding the fields before, between and after the problem cells. The same flags for
 * organisations, possible ranks and awards choose both the header's columns and each row's, so the
 * two line up.
 */
#include "export/csv_export.h"

#include <algorithm>

#include "export/export_texts.h"
#include "export/output_chunks.h"
#include "export/row_loop.h"
#include "text/charset.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

bool looksLikeFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

void appendCsvField(std::string& out, std::string_view text, const CsvTexts& texts) {
  std::string shown;
  // Masking comes first, so the formula check and the quoting below look at the text as it will be
  // written.
  if (texts.masked) {
    appendShown(Utf8Charset(), text, shown);
    text = shown;
  }
  const bool guarded = texts.guardFormulas && looksLikeFormula(text);
  // Nothing to guard or quote, so the text goes out as it stands, with invalid UTF-8 replaced.
  if (!guarded && text.find_first_of(",\"\r\n") == std::string_view::npos) {
    appendValidUtf8(out, text);
    return;
  }
  std::string valid;
  if (guarded) valid.push_back('\'');
  appendValidUtf8(valid, text);
  // Checked again on the converted text, since the replacement can change the bytes; a guarded
  // text needs quotes only if it holds a special character.
  if (valid.find_first_of(",\"\r\n") == std::string::npos) {
    out.append(valid);
    return;
  }
  out.push_back('"');
  // Quotes inside are doubled: a guarded =1,"x" becomes "'=1,""x""".
  for (char c : valid) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

namespace {

// A row: its rank, team (and organisation) and totals, then a field per problem, then its
// possible ranks and awards where the file has them.
struct CsvRows {
  const Contest& contest;
  const CsvTexts& texts;
  const BoardFacts& facts;
  bool organizations;
  bool possibleRanks;
  const AwardsByTeam* awards;
  std::string joined;

  size_t longestCell() const { return 1 + 12; }  // the comma, a sign and -2147483648

  void beginRow(std::string& text, const BoardRow& row) {
    appendNumber(text, row.row.rank);
    text.push_back(',');
    appendCsvField(text, row.team.name, texts);
    if (organizations) {
      const Organization* organization = contest.organizationOf(row.row.team);
      text.push_back(',');
      if (organization != nullptr) appendCsvField(text, organization->name, texts);
      text.push_back(',');
      if (organization != nullptr) appendCsvField(text, organization->country, texts);
    }
    text.push_back(',');
    appendNumber(text, row.row.solvedCount);
    text.push_back(',');
    appendNumber(text, row.row.penalty);
  }
  char* cell(char* at, const BoardCell& cell) {
    *at++ = ',';
    return putText(at, CellText(cell.cell).view());
  }
  void endRow(std::string& text, const BoardRow& row) {
    if (possibleRanks) {
      // Without facts for this row, the row's own rank stands in for both ends.
      const RankRange ranks = possibleRanksOf(facts, row.index, row.row.rank);
      text.push_back(',');
      appendNumber(text, ranks.best);
      text.push_back(',');
      appendNumber(text, ranks.worst);
    }
    if (awards != nullptr) {
      // Cleared for each row; a team with no awards gets an empty field, and several awards are
      // joined by "; " into one field, quoted as needed.
      joined.clear();
      const auto [first, last] = awards->of(row.row.team);
      for (const Award* award = first; award != last; ++award) {
        if (award != first) joined.append("; ");
        joined.append(awardTitle(contest, *award));
      }
      text.push_back(',');
      appendCsvField(text, joined, texts);
    }
    text.append(kLineEnd);
  }
};

}  // namespace

void writeCsv(const Contest& contest, const Standings& standings, std::ostream& out,
              const CsvTexts& texts, const BoardFacts& facts) {
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  const bool organizations = !contest.organizations.empty();
  // Both the facts and a pending cell are needed; otherwise the two columns are left out of the
  // header and the rows alike.
  const bool possibleRanks = !facts.possibleRanks.empty() && boardHasPendingCell(standings);
  const AwardsByTeam awards(facts);
  OutputChunks chunks(out);
  std::string& text = chunks.text();
  text.append(organizations ? "rank,team,organization,country,solved,penalty"
                            : "rank,team,solved,penalty");
  for (size_t p = 0; p < problems; ++p) {
    text.push_back(',');
    appendCsvField(text, problemLabel(contest, static_cast<int32_t>(p)), texts);
  }
  if (possibleRanks) text.append(",bestRank,worstRank");
  if (facts.awards) text.append(",awards");
  text.append(kLineEnd);
  CsvRows rows{contest,       texts, facts, organizations, possibleRanks,
               facts.awards ? &awards : nullptr, {}};
  writeRows(contest, standings, rows, chunks);
  // A failed stream leaves the output unfinished.
  if (chunks.good()) chunks.finish();
}
