/*
 * Writes the standings as a plain-text table in two passes over the rows. measure finds each
 * column's width from the headings, ranks, shown names, organisation texts, cells and totals.
 * writeTable then writes the title line and the heading row, and writeRows with TableRows writes
 * one line per row padded to those widths. Names and labels go through the UTF-8 charset's
 * shown-column rules, so their padding counts columns, not bytes. The padding subtracts what is
 * written from what was measured, so both passes must see the same texts.
 */
#include "export/table_export.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "export/export_texts.h"
#include "export/output_chunks.h"
#include "export/row_loop.h"
#include "text/charset.h"

namespace {

constexpr std::string_view kTeamHeading = "Team";
constexpr std::string_view kOrganizationHeading = "Organization";
constexpr std::string_view kSolvedHeading = "Solved";
constexpr std::string_view kPenaltyHeading = "Penalty";
constexpr std::string_view kUntouched = ".";
constexpr std::string_view kGap = "  ";  // between the columns after the name

// A cell as the table shows it: the screen's text, "." when untouched. Every cell's text is
// ASCII, a column a byte.
std::string_view shownCell(const CellText& text) {
  return text.view().empty() ? kUntouched : text.view();
}

void pad(std::string& line, size_t columns) { line.append(columns, ' '); }

// `text` of `columns` columns, right-aligned in `width`.
void appendRight(std::string& line, std::string_view text, size_t columns, size_t width) {
  // Text already as wide as the column, or wider, gets no padding.
  if (width > columns) pad(line, width - columns);
  line.append(text);
}

// A team's organisation as the table shows it: "KTH (SWE)"; empty for none.
std::string organizationText(const Contest& contest, uint32_t team) {
  const Organization* organization = contest.organizationOf(team);
  if (organization == nullptr) return std::string();
  std::string text = organization->name;
  if (!organization->country.empty()) {
    // An organisation with a country but an empty name gives "(SWE)" with no leading space.
    if (!text.empty()) text.push_back(' ');
    text.append("(").append(organization->country).append(")");
  }
  return text;
}

struct Widths {
  size_t rank = 1;
  size_t name = kTeamHeading.size();
  // It stays 0 when the contest names no organisations; otherwise it is at least the heading's
  // length.
  size_t organization = 0;  // none: no column
  std::vector<size_t> problems;
  size_t solved = kSolvedHeading.size();
  size_t penalty = kPenaltyHeading.size();
};

Widths measure(const Contest& contest, const Standings& standings, const Charset& charset,
               const std::vector<std::string>& labels) {
  Widths widths;
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  // Each problem column starts at one column and grows to its label's shown width, then to its
  // widest cell.
  widths.problems.assign(problems, 1);
  for (size_t p = 0; p < problems; ++p) {
    widths.problems[p] = std::max(widths.problems[p], shownColumns(charset, labels[p]));
  }
  forEachRow(contest, standings, [&](const BoardRow& row) {
    // The rank, solved and penalty widths are decimal digit counts; the solved and penalty widths
    // never drop below their headings.
    widths.rank = std::max(widths.rank, decimalLength(row.row.rank));
    widths.name = std::max(widths.name, shownColumns(charset, row.team.name));
    if (!contest.organizations.empty()) {
      widths.organization =
          std::max({widths.organization, kOrganizationHeading.size(),
                    shownColumns(charset, organizationText(contest, row.row.team))});
    }
    widths.solved = std::max(widths.solved, decimalLength(row.row.solvedCount));
    widths.penalty = std::max(widths.penalty, decimalLength(row.row.penalty));
    for (size_t p = 0; p < problems; ++p) {
      // Cell text is ASCII, so its byte count is its column count.
      widths.problems[p] = std::max(widths.problems[p], shownCell(CellText(row.cells[p])).size());
    }
    return true;
  });
  return widths;
}

// A row: the rank right-aligned, the name padded to its column, each cell right-aligned in
// its problem's column (as wide as its widest text, so that no cell touches the next), the
// totals right-aligned.
struct TableRows {
  TableRows(const Contest& contest, const Charset& charset, const Widths& widths)
      : contest(contest), charset(charset), widths(widths), longest(kGap.size()) {
    // Each cell writes the gap plus exactly its problem's width. With widths 3 and 5, longest is
    // 7, the room writeRows lays down per problem.
    for (const size_t width : widths.problems) longest = std::max(longest, kGap.size() + width);
  }

  void beginRow(std::string& line, const BoardRow& row) {
    number.clear();
    appendNumber(number, row.row.rank);
    appendRight(line, number, number.size(), widths.rank);
    line.push_back(' ');
    // appendShown returns the columns it wrote, and the name is padded to the measured width after
    // the single space that follows the rank.
    pad(line, widths.name - appendShown(charset, row.team.name, line));
    if (widths.organization != 0) {
      line.append(kGap);
      pad(line, widths.organization -
                    appendShown(charset, organizationText(contest, row.row.team), line));
    }
  }
  char* cell(char* at, const BoardCell& cell) {
    const CellText text(cell.cell);
    const std::string_view shown = shownCell(text);
    // The shown text is never wider than the measured column, so fill is at least the gap.
    const size_t fill =
        kGap.size() + widths.problems[static_cast<size_t>(cell.problem)] - shown.size();
    std::memset(at, ' ', fill);
    return putText(at + fill, shown);
  }
  void endRow(std::string& line, const BoardRow& row) {
    // Totals follow the cells after a gap, and every row line ends in a newline.
    line.append(kGap);
    number.clear();
    appendNumber(number, row.row.solvedCount);
    appendRight(line, number, number.size(), widths.solved);
    line.append(kGap);
    number.clear();
    appendNumber(number, row.row.penalty);
    appendRight(line, number, number.size(), widths.penalty);
    line.push_back('\n');
  }

  size_t longestCell() const { return longest; }

  const Contest& contest;
  const Charset& charset;
  const Widths& widths;
  size_t longest;  // the gap and the widest problem column
  std::string number;
};

}  // namespace

void writeTable(const Contest& contest, const Standings& standings, std::ostream& out) {
  const Utf8Charset charset;
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  std::vector<std::string> labels;
  labels.reserve(problems);
  // The labels are built once and used both to measure the columns and to write the heading.
  for (size_t p = 0; p < problems; ++p) {
    labels.push_back(problemLabel(contest, static_cast<int32_t>(p)));
  }
  const Widths widths = measure(contest, standings, charset, labels);

  OutputChunks chunks(out);
  std::string& line = chunks.text();
  // The name and ", " are written only when the contest has a name; the moment always follows.
  if (!contest.contestName.empty()) {
    appendShown(charset, contest.contestName, line);
    line.append(", ");
  }
  line.append(titleMoment(contest, standings)).append("\n\n");

  // The pad covers the rank column and the space after it, so "Team" lines up with the names.
  pad(line, widths.rank + 1);
  line.append(kTeamHeading);
  pad(line, widths.name - kTeamHeading.size());
  if (widths.organization != 0) {
    line.append(kGap).append(kOrganizationHeading);
    pad(line, widths.organization - kOrganizationHeading.size());
  }
  std::string shown;
  for (size_t p = 0; p < problems; ++p) {
    shown.clear();
    const size_t columns = appendShown(charset, labels[p], shown);
    line.append(kGap);
    appendRight(line, shown, columns, widths.problems[p]);
  }
  line.append(kGap);
  appendRight(line, kSolvedHeading, kSolvedHeading.size(), widths.solved);
  line.append(kGap);
  appendRight(line, kPenaltyHeading, kPenaltyHeading.size(), widths.penalty);
  line.push_back('\n');

  TableRows rows(contest, charset, widths);
  writeRows(contest, standings, rows, chunks);
  // On a failed stream, return without handing over the rest or flushing.
  if (!chunks.good()) return;
  chunks.finish();
}
