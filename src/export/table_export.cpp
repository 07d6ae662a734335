#include "export/table_export.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "export/export_texts.h"
#include "export/output_chunks.h"
#include "text/charset.h"

namespace {

constexpr std::string_view kTeamHeading = "Team";
constexpr std::string_view kSolvedHeading = "Solved";
constexpr std::string_view kPenaltyHeading = "Penalty";
constexpr std::string_view kUntouched = ".";
constexpr std::string_view kGap = "  ";  // between the columns after the name

size_t cellColumns(const Cell& cell) {
  if (cell.acceptMinute == -1) return kUntouched.size();
  if (cell.solved == 1 && cell.rejectCount == 0) return 1;
  return 1 + decimalLength(cell.rejectCount);
}

void pad(std::string& line, size_t columns) { line.append(columns, ' '); }

// `text` of `columns` columns, right-aligned in `width`.
void appendRight(std::string& line, std::string_view text, size_t columns, size_t width) {
  if (width > columns) pad(line, width - columns);
  line.append(text);
}

struct Widths {
  size_t rank = 1;
  size_t name = kTeamHeading.size();
  std::vector<size_t> problems;
  size_t solved = kSolvedHeading.size();
  size_t penalty = kPenaltyHeading.size();
};

Widths measure(const Contest& contest, const Standings& standings, const Charset& charset,
               const std::vector<std::string>& labels) {
  Widths widths;
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  widths.problems.assign(problems, 1);
  for (size_t p = 0; p < problems; ++p) {
    widths.problems[p] = std::max(widths.problems[p], shownColumns(charset, labels[p]));
  }
  for (size_t i = 0; i < standings.rows.size(); ++i) {
    prefetchRowAhead(contest, standings, i);
    const StandingsRow& row = standings.rows[i];
    widths.rank = std::max(widths.rank, decimalLength(row.rank));
    widths.name = std::max(widths.name, shownColumns(charset, contest.teams[row.team].name));
    widths.solved = std::max(widths.solved, decimalLength(row.solvedCount));
    widths.penalty = std::max(widths.penalty, decimalLength(row.penalty));
    const Cell* cells = standings.cellsOf(row.team);
    for (size_t p = 0; p < problems; ++p) {
      widths.problems[p] = std::max(widths.problems[p], cellColumns(cells[p]));
    }
  }
  return widths;
}

}  // namespace

void writeTable(const Contest& contest, const Standings& standings, std::ostream& out) {
  const Utf8Charset charset;
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  std::vector<std::string> labels;
  labels.reserve(problems);
  for (size_t p = 0; p < problems; ++p) {
    labels.push_back(problemLabel(contest, static_cast<int32_t>(p)));
  }
  const Widths widths = measure(contest, standings, charset, labels);

  OutputChunks chunks(out);
  std::string& line = chunks.text();
  if (!contest.contestName.empty()) {
    appendShown(charset, contest.contestName, line);
    line.append(", ");
  }
  line.append(momentText(contest, standings)).append("\n\n");

  pad(line, widths.rank + 1);
  line.append(kTeamHeading);
  pad(line, widths.name - kTeamHeading.size());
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

  // Where each problem's text ends in the part of a row after the name: the cells are
  // right-aligned in a run of spaces laid down at once, each then one copy.
  std::vector<size_t> cellEnds(problems);
  size_t cellsBytes = 0;
  for (size_t p = 0; p < problems; ++p) {
    cellsBytes += kGap.size() + widths.problems[p];
    cellEnds[p] = cellsBytes;
  }
  std::string number;
  for (size_t i = 0; i < standings.rows.size(); ++i) {
    prefetchRowAhead(contest, standings, i);
    const StandingsRow& row = standings.rows[i];
    if (!chunks.good()) return;
    number.clear();
    appendNumber(number, row.rank);
    appendRight(line, number, number.size(), widths.rank);
    line.push_back(' ');
    pad(line, widths.name - appendShown(charset, contest.teams[row.team].name, line));
    const size_t cellsAt = line.size();
    line.resize(cellsAt + cellsBytes, ' ');
    char* const cellsStart = &line[cellsAt];
    const Cell* cells = standings.cellsOf(row.team);
    for (size_t p = 0; p < problems; ++p) {
      const CellText cell(cells[p]);
      const std::string_view text = cell.view().empty() ? kUntouched : cell.view();
      std::memcpy(cellsStart + cellEnds[p] - text.size(), text.data(), text.size());
    }
    line.append(kGap);
    number.clear();
    appendNumber(number, row.solvedCount);
    appendRight(line, number, number.size(), widths.solved);
    line.append(kGap);
    number.clear();
    appendNumber(number, row.penalty);
    appendRight(line, number, number.size(), widths.penalty);
    line.push_back('\n');
    chunks.lineDone();
  }
  chunks.finish();
}
