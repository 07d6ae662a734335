#include "view/standings_screen.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/prefetch.h"
#include "view/text_format.h"

namespace {

constexpr std::string_view kNameIndent = "                                 ";  // 33 spaces
constexpr std::string_view kSeparator =
    " ----------------------------------------------------------------------------";
constexpr std::string_view kMinuteIndent =
    "                                                                    ";  // 68 spaces
constexpr std::string_view kCredit =
    "                                                   Author: Velmorandiskaufen";
// A name and the spaces after it fill this many columns, or the name and one space.
constexpr int64_t kNameColumns = 23;
// The lined-up layout gives names at least the room above and at most this much.
constexpr size_t kWidestAlignedName = 40;
// A problem's column holds this many columns of its label, and a space before them.
constexpr size_t kLongestLabel = 3;
// Held by no summary while there is nothing to report, and a team really named so cannot
// be told apart from that.
constexpr std::string_view kNoneMarker = "-1";

// A problem's header: its label where the contest gives labels (at most three columns of
// it), else the character 'A' + index, on up the codes past 'Z'. With enough problem lines
// that runs into control codes, so it is masked like any text of the contest.
struct ProblemHeading {
  const Contest& contest;
  int32_t problem;
  bool whole;  // the whole label (the summary lines), not cut to a column
};
ScreenStream& operator<<(ScreenStream& out, ProblemHeading heading) {
  const std::vector<std::string>& labels = heading.contest.problemLabels;
  if (heading.problem >= 0 && static_cast<size_t>(heading.problem) < labels.size()) {
    const std::string& label = labels[static_cast<size_t>(heading.problem)];
    if (heading.whole) return out << fromRunlog(label);
    return out << croppedText(label, kLongestLabel);
  }
  const char letter =
      static_cast<char>(static_cast<unsigned char>(65u + static_cast<uint32_t>(heading.problem)));
  return out << fromRunlog(std::string_view(&letter, 1));
}

void writeSummaryDetails(ScreenStream& out, const Contest& contest, const CountedRun& counted) {
  const Run& run = contest.runs[counted.run];
  out << clockText(run.time) << " " << fromRunlog(contest.teams[counted.team].name) << ", "
      << ProblemHeading{contest, run.problem, true} << " "
      << fromRunlog(contest.verdicts[run.verdict].text);
}

// A summary names the team it counted for; one whose name is the none marker "-1" cannot be
// told from nothing to report.
bool reported(const Contest& contest, const CountedRun& counted) {
  return counted.present && contest.teams[counted.team].name != kNoneMarker;
}

void writeOwnSummaries(const SummaryLine* lines, ScreenStream& out) {
  out << setGrey;
  for (int i = 0; i < 2; ++i) {
    out << " ";
    for (const TextPiece& piece : lines[i]) {
      if (piece.fromContest) {
        out << fromRunlog(piece.text);
      } else {
        out << std::string_view(piece.text);
      }
    }
    out << newline;
  }
}

void writeSummaries(const Contest& contest, const Standings& standings, ScreenStream& out) {
  out << setGrey << " Last success "
      << ": ";
  if (reported(contest, standings.lastSuccess)) {
    writeSummaryDetails(out, contest, standings.lastSuccess);
  }
  out << newline;

  out << " Last submit " << width(3) << ": ";
  if (reported(contest, standings.lastSubmit)) {
    writeSummaryDetails(out, contest, standings.lastSubmit);
    const Run& run = contest.runs[standings.lastSubmit.run];
    // Only a rejection is the last submission with another verdict than "OK", and the test
    // it failed on is its own.
    if (contest.reportsTests && contest.verdicts[run.verdict].text != "OK") {
      out << " On Test " << run.testNumber;
    }
  }
  out << newline;
}

void writeHeader(const Contest& contest, const ScreenLayout& layout, ScreenStream& out) {
  const int64_t extraNameColumns =
      layout.nameColumns == 0 ? 0 : static_cast<int64_t>(layout.nameColumns) - (kNameColumns - 1);
  out << width(15) << setYellow << "Team" << width(12 + extraNameColumns) << " ";
  for (int32_t p = 0; p < contest.problemCount; ++p) {
    out << width(4) << ProblemHeading{contest, p, false};
  }
  out << width(7) << "Prob" << width(6) << "Time" << newline << setGrey;
}

// The sign and count of a cell, the text that "+" or "-" followed by intToText spells, built
// in place: the table has a cell for every team and problem, so on a large contest the cells
// are most of the screen, and a string or two for each would be most of its drawing time.
class CountText {
 public:
  CountText(char sign, int32_t count) {
    text_[0] = sign;
    length_ =
        static_cast<size_t>(std::to_chars(text_ + 1, text_ + sizeof text_, count).ptr - text_);
  }
  operator std::string_view() const { return std::string_view(text_, length_); }

 private:
  char text_[12];  // the sign and up to eleven characters: -2147483648
  size_t length_;
};

// Every cell whose count has at most three digits, as the four columns it fills: ".", then
// "+" and "+1" to "+999", then "-0" to "-999", each right-justified. Such a cell is then one
// copy, chosen without a branch on what the cell shows, which is as good as random from
// cell to cell and cost a mispredicted branch at nearly every one.
class CellTexts {
 public:
  static constexpr size_t kCellColumns = 4;
  static constexpr uint32_t kCounts = 1000;
  static constexpr size_t kUntouched = 0;  // the index that a factor of 0 leaves
  static constexpr size_t kFirstPlus = 1;
  static constexpr size_t kFirstMinus = kFirstPlus + kCounts;
  static constexpr size_t kUntabled = kFirstMinus + kCounts;

  CellTexts() {
    set(kUntouched, ".");
    set(kFirstPlus, "+");
    for (uint32_t count = 1; count < kCounts; ++count) {
      set(kFirstPlus + count, CountText('+', static_cast<int32_t>(count)));
    }
    for (uint32_t count = 0; count < kCounts; ++count) {
      set(kFirstMinus + count, CountText('-', static_cast<int32_t>(count)));
    }
  }
  std::string_view operator[](size_t index) const {
    return std::string_view(texts_[index], kCellColumns);
  }

 private:
  void set(size_t index, std::string_view text) {
    const size_t fill = kCellColumns - text.size();
    for (size_t i = 0; i < kCellColumns; ++i) texts_[index][i] = i < fill ? ' ' : text[i - fill];
  }
  char texts_[kUntabled][kCellColumns];
};

// Where a cell's text starts in the table, or CellTexts::kUntabled for one to be spelled out.
size_t cellIndex(const Cell& cell) {
  if (cell.pending != 0) return CellTexts::kUntabled;  // only in a ceremony
  const bool touched = cell.acceptMinute != -1;
  const bool accepted = cell.solved == 1;
  const auto count = static_cast<uint32_t>(cell.rejectCount);
  if (touched & (count >= CellTexts::kCounts)) return CellTexts::kUntabled;  // & : one branch
  // Products, not choices: a compiler may well make a choice a branch again.
  const size_t first = CellTexts::kFirstPlus + size_t{!accepted} * CellTexts::kCounts;
  return size_t{touched} * (first + count);
}

// The text of a cell that is not in the table, spelled out.
CountText untabledCell(const Cell& cell) {
  if (cell.pending != 0) return CountText('?', cell.pending);
  return CountText(cell.solved == 1 ? '+' : '-', cell.rejectCount);
}

void writeCell(const Cell& cell, const CellTexts& texts, ScreenStream& out) {
  const size_t index = cellIndex(cell);
  if (index == CellTexts::kUntouched) {
    out << texts[index];
    return;
  }
  out.setColour(cell.pending != 0 ? Colour::kBlue
                : cell.solved == 1 ? Colour::kGreen
                                   : Colour::kRed);
  if (index == CellTexts::kUntabled) {
    out << width(4) << untabledCell(cell);
  } else {
    out << texts[index];
  }
  out.setColour(Colour::kGrey);
}

// Without colours to place between them, a row's cells go to the stream as one text built
// in `scratch`: most cells are then one four-byte move.
void writeUncolouredCells(const Cell* cells, size_t count, const CellTexts& texts,
                          std::string& scratch, ScreenStream& out) {
  constexpr size_t kLongestCell = 12;  // a sign and -2147483648
  if (scratch.size() < count * kLongestCell) scratch.resize(count * kLongestCell);
  char* const first = scratch.data();
  char* next = first;
  for (size_t p = 0; p < count; ++p) {
    const size_t index = cellIndex(cells[p]);
    if (index == CellTexts::kUntabled) {
      const CountText count = untabledCell(cells[p]);
      const std::string_view text = count;
      std::memcpy(next, text.data(), text.size());
      next += text.size();
    } else {
      std::memcpy(next, texts[index].data(), CellTexts::kCellColumns);
      next += CellTexts::kCellColumns;
    }
  }
  out << std::string_view(first, static_cast<size_t>(next - first));
}

void writeRow(const Contest& contest, const Standings& standings, const StandingsRow& row,
              const ScreenLayout& layout, std::string& scratch, ScreenStream& out) {
  const std::string& name = contest.teams[row.team].name;
  out << width(3) << row.rank << " ";
  if (layout.nameColumns == 0) {
    const auto nameColumns = static_cast<int64_t>(out.columns(name));
    out << fromRunlog(name) << width(kNameColumns - nameColumns) << " ";
  } else {
    out << fitted(name, layout.nameColumns) << " ";
  }
  static const CellTexts kCellTexts;
  const Cell* cells = standings.cellsOf(row.team);
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  if (out.showsColours()) {
    for (size_t p = 0; p < problems; ++p) writeCell(cells[p], kCellTexts, out);
  } else {
    writeUncolouredCells(cells, problems, kCellTexts, scratch, out);
  }
  out << width(5) << row.solvedCount << width(6) << row.penalty << newline;
}

}  // namespace

void drawStandings(const Contest& contest, const Standings& standings, ScreenStream& out,
                   const ScreenLayout& layout) {
  clearScreen(out);
  out << newline;
  out << kNameIndent << setGreen << fromRunlog(contest.contestName) << newline;
  if (layout.summaryLines != nullptr) {
    writeOwnSummaries(layout.summaryLines, out);
  } else {
    writeSummaries(contest, standings, out);
  }
  out << kSeparator << newline;
  writeHeader(contest, layout, out);

  // The rows to come lie anywhere in memory: their cells are asked for a few rows ahead.
  constexpr size_t kRowsAhead = 4;
  const BulkVector<StandingsRow>& rows = standings.rows;
  const size_t first = std::min(layout.firstRow, rows.size());
  const size_t end = first + std::min(layout.rowCount, rows.size() - first);
  std::string scratch;
  for (size_t row = first; row < end; ++row) {
    // A failed output takes nothing more: formatting the rest would only cost time.
    if (out.sink().failed()) return;
    if (row + kRowsAhead < end) prefetch(standings.cellsOf(rows[row + kRowsAhead].team));
    writeRow(contest, standings, rows[row], layout, scratch, out);
  }

  out << newline;
  out << kMinuteIndent << setRed << standings.shownMinute << " of "
      << contest.contestDuration / 60 << newline;
  out << setGrey << kCredit << newline;
  out.flush();
}

std::string problemName(const Contest& contest, int32_t problem) {
  if (problem >= 0 && static_cast<size_t>(problem) < contest.problemLabels.size()) {
    return contest.problemLabels[static_cast<size_t>(problem)];
  }
  return std::string(1, static_cast<char>(static_cast<unsigned char>(65u + static_cast<uint32_t>(problem))));
}

size_t alignedNameColumns(const Contest& contest, const Charset& charset) {
  auto widest = static_cast<size_t>(kNameColumns - 1);
  for (const Team& team : contest.teams) {
    widest = std::max(widest, std::min(shownColumns(charset, team.name), kWidestAlignedName));
  }
  return widest;
}
