#include "export/csv_export.h"

#include <algorithm>
#include <cstring>

#include "export/export_texts.h"
#include "export/output_chunks.h"
#include "text/charset.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

bool looksLikeFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
}

void appendCsvField(std::string& out, std::string_view text, const CsvTexts& texts) {
  std::string shown;
  if (texts.masked) {
    appendShown(Utf8Charset(), text, shown);
    text = shown;
  }
  const bool guarded = texts.guardFormulas && looksLikeFormula(text);
  if (!guarded && text.find_first_of(",\"\r\n") == std::string_view::npos) {
    appendValidUtf8(out, text);
    return;
  }
  std::string valid;
  if (guarded) valid.push_back('\'');
  appendValidUtf8(valid, text);
  if (valid.find_first_of(",\"\r\n") == std::string::npos) {
    out.append(valid);
    return;
  }
  out.push_back('"');
  for (char c : valid) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void writeCsv(const Contest& contest, const Standings& standings, std::ostream& out,
              const CsvTexts& texts) {
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  OutputChunks chunks(out);
  std::string& text = chunks.text();
  text.append("rank,team,solved,penalty");
  for (size_t p = 0; p < problems; ++p) {
    text.push_back(',');
    appendCsvField(text, problemLabel(contest, static_cast<int32_t>(p)), texts);
  }
  text.append(kLineEnd);
  constexpr size_t kLongestCell = 1 + 12;  // the comma, a sign and -2147483648
  std::string scratch(problems * kLongestCell, '\0');
  for (size_t i = 0; i < standings.rows.size(); ++i) {
    prefetchRowAhead(contest, standings, i);
    const StandingsRow& row = standings.rows[i];
    if (!chunks.good()) return;
    appendNumber(text, row.rank);
    text.push_back(',');
    appendCsvField(text, contest.teams[row.team].name, texts);
    text.push_back(',');
    appendNumber(text, row.solvedCount);
    text.push_back(',');
    appendNumber(text, row.penalty);
    // The cells in place, and then in one append: a large contest has millions of them.
    const Cell* cells = standings.cellsOf(row.team);
    char* next = scratch.data();
    for (size_t p = 0; p < problems; ++p) {
      *next++ = ',';
      const CellText cell(cells[p]);
      std::memcpy(next, cell.view().data(), cell.view().size());
      next += cell.view().size();
    }
    text.append(scratch.data(), static_cast<size_t>(next - scratch.data()));
    text.append(kLineEnd);
    chunks.lineDone();
  }
  chunks.finish();
}
