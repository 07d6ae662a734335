/*
 * Compares two standings of one contest team by team and writes the result as an aligned text
 * table, CSV or JSON. standingsDiff pairs each row of B with the same team's row in A and records
 * how far it moved. The writers then take those rows in the order given and stream them through
 * OutputChunks, stopping once the stream fails.
 */
#include "export/diff_export.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "export/csv_export.h"
#include "export/export_texts.h"
#include "export/json_export.h"
#include "export/output_chunks.h"
#include "text/charset.h"

namespace {

constexpr std::string_view kGap = "  ";

int64_t magnitude(int64_t move) { return move < 0 ? -move : move; }

void appendSide(std::string& text, const DiffSide& side) {
  text.append("{\"rank\":");
  appendNumber(text, side.rank);
  text.append(",\"solved\":");
  appendNumber(text, side.solved);
  text.append(",\"penalty\":");
  appendNumber(text, side.penalty);
  text.push_back('}');
}

void appendMoment(std::string& text, const Standings& standings) {
  text.append("{\"minute\":");
  appendNumber(text, standings.shownMinute);
  text.append(",\"runs\":");
  appendNumber(text, standings.cursor);
  text.push_back('}');
}

// A move as people read it: "+3" up, "-2" down, "0".
std::string moveText(int64_t move) {
  // appendNumber writes a negative number's minus itself, so only a rise needs its "+"; no move
  // prints "0".
  std::string text = move > 0 ? "+" : "";
  appendNumber(text, move);
  return text;
}

}  // namespace

std::vector<DiffRow> standingsDiff(const Standings& a, const Standings& b, size_t top) {
  uint32_t teams = 0;
  // A lookup by team number, sized by the largest team in A plus one.
  for (const StandingsRow& row : a.rows) teams = std::max(teams, row.team + 1);
  std::vector<const StandingsRow*> atA(teams, nullptr);
  for (const StandingsRow& row : a.rows) atA[row.team] = &row;
  std::vector<DiffRow> rows;
  rows.reserve(b.rows.size());
  for (const StandingsRow& row : b.rows) {
    // Teams found only in B have no earlier row and are left out.
    if (row.team >= teams || atA[row.team] == nullptr) continue;
    const StandingsRow& before = *atA[row.team];
    rows.push_back(DiffRow{row.team,
                           {before.rank, before.solvedCount, before.penalty},
                           {row.rank, row.solvedCount, row.penalty},
                           int64_t{before.rank} - int64_t{row.rank}});
  }
  if (top > 0) {
    // Stable, so rows with equal moves keep B's board order; with top 0 nothing is sorted or cut,
    // and all rows stay in that order.
    std::stable_sort(rows.begin(), rows.end(), [](const DiffRow& x, const DiffRow& y) {
      return magnitude(x.move) > magnitude(y.move);
    });
    if (rows.size() > top) rows.resize(top);
  }
  return rows;
}

void writeDiffTable(const Contest& contest, const Standings& a, const Standings& b,
                    const std::vector<DiffRow>& rows, std::ostream& out) {
  const Utf8Charset charset;
  constexpr size_t kNumbers = 7;
  const std::array<std::string_view, kNumbers> headings = {
      "Rank A", "Solved A", "Penalty A", "Rank B", "Solved B", "Penalty B", "Move"};
  const auto numbersOf = [](const DiffRow& row) {
    return std::array<std::string, kNumbers>{
        std::to_string(row.a.rank), std::to_string(row.a.solved), std::to_string(row.a.penalty),
        std::to_string(row.b.rank), std::to_string(row.b.solved), std::to_string(row.b.penalty),
        moveText(row.move)};
  };
  // Starting at the width of "Team" keeps nameColumns - 4 below from wrapping.
  size_t nameColumns = std::string_view("Team").size();
  std::array<size_t, kNumbers> widths{};
  for (size_t i = 0; i < kNumbers; ++i) widths[i] = headings[i].size();
  for (const DiffRow& row : rows) {
    // Names are measured in display columns, not bytes, so wide characters line up.
    nameColumns = std::max(nameColumns, shownColumns(charset, contest.teams[row.team].name));
    const auto numbers = numbersOf(row);
    for (size_t i = 0; i < kNumbers; ++i) widths[i] = std::max(widths[i], numbers[i].size());
  }

  OutputChunks chunks(out);
  std::string& text = chunks.text();
  if (!contest.contestName.empty()) {
    appendShown(charset, contest.contestName, text);
    text.append(", ");
  }
  text.append("A: ").append(momentText(contest, a));
  text.append("; B: ").append(momentText(contest, b)).append("\n\n");
  text.append("Team").append(nameColumns - 4, ' ');
  for (size_t i = 0; i < kNumbers; ++i) {
    // Each column is right-aligned: padding first, then the heading or the number.
    text.append(kGap).append(widths[i] - headings[i].size(), ' ').append(headings[i]);
  }
  text.push_back('\n');
  for (const DiffRow& row : rows) {
    // Once the stream fails, the rest is skipped and finish is never called.
    if (!chunks.good()) return;
    // appendShown returns the columns it wrote, and the rest of the name column is filled with
    // spaces.
    text.append(nameColumns - appendShown(charset, contest.teams[row.team].name, text), ' ');
    const auto numbers = numbersOf(row);
    for (size_t i = 0; i < kNumbers; ++i) {
      text.append(kGap).append(widths[i] - numbers[i].size(), ' ').append(numbers[i]);
    }
    text.push_back('\n');
    chunks.lineDone();
  }
  chunks.finish();
}

void writeDiffCsv(const Contest& contest, const std::vector<DiffRow>& rows, std::ostream& out,
                  const CsvTexts& texts) {
  OutputChunks chunks(out);
  std::string& text = chunks.text();
  // CR LF line ends, as in the standings CSV; only the name is a text field, guarded and quoted by
  // appendCsvField, while the numbers, the move included, go out bare with their sign.
  text.append("team,rankA,solvedA,penaltyA,rankB,solvedB,penaltyB,move\r\n");
  for (const DiffRow& row : rows) {
    if (!chunks.good()) return;
    appendCsvField(text, contest.teams[row.team].name, texts);
    for (const int64_t number :
         {int64_t{row.a.rank}, int64_t{row.a.solved}, int64_t{row.a.penalty}, int64_t{row.b.rank},
          int64_t{row.b.solved}, int64_t{row.b.penalty}, row.move}) {
      text.push_back(',');
      appendNumber(text, number);
    }
    text.append("\r\n");
    chunks.lineDone();
  }
  chunks.finish();
}

void writeDiffJson(const Contest& contest, const Standings& a, const Standings& b,
                   const std::vector<DiffRow>& rows, std::ostream& out) {
  OutputChunks chunks(out);
  std::string& text = chunks.text();
  text.append("{\"title\":");
  appendJsonString(text, contest.contestName);
  text.append(",\"lengthMinutes\":");
  appendNumber(text, lengthMinutes(contest));
  text.append(",\n\"a\":");
  // Each moment gives the standings' shownMinute and cursor, as "minute" and "runs".
  appendMoment(text, a);
  text.append(",\"b\":");
  appendMoment(text, b);
  text.append(",\n\"rows\":[");
  bool first = true;
  for (const DiffRow& row : rows) {
    if (!chunks.good()) return;
    // The first row follows a bare newline and the others ",\n", so no comma trails.
    text.append(first ? "\n" : ",\n");
    first = false;
    text.append("{\"team\":");
    appendJsonString(text, contest.teams[row.team].name);
    text.append(",\"a\":");
    appendSide(text, row.a);
    text.append(",\"b\":");
    appendSide(text, row.b);
    text.append(",\"move\":");
    appendNumber(text, row.move);
    text.push_back('}');
    chunks.lineDone();
  }
  // Closed even with no rows, giving "rows":[].
  text.append("]}\n");
  chunks.finish();
}
