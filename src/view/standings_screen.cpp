#include "view/standings_screen.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "standings/ranking.h"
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

// The letter of a problem is the character 'A' + index, on up the codes past 'Z'. With
// enough problem lines that runs into control codes, so it is masked like run log text.
struct ProblemLetter {
  char letter;
};
ProblemLetter problemLetter(int32_t problem) {
  return ProblemLetter{
      static_cast<char>(static_cast<unsigned char>(65u + static_cast<uint32_t>(problem)))};
}
ScreenStream& operator<<(ScreenStream& out, ProblemLetter letter) {
  return out << fromRunlog(std::string_view(&letter.letter, 1));
}

void writeSummaryDetails(ScreenStream& out, int32_t time, const std::string& team, int32_t problem,
                         const std::string& verdict) {
  out << clockText(time) << " " << fromRunlog(team) << ", " << problemLetter(problem) << " "
      << fromRunlog(verdict);
}

void writeSummaries(const ContestState& state, ScreenStream& out) {
  out << setGrey << " Last success "
      << ": ";
  if (state.lastSuccessTeam != kNoneMarker) {
    writeSummaryDetails(out, state.lastSuccessTime, state.lastSuccessTeam, state.lastSuccessProblem,
                        state.lastSuccessVerdict);
  }
  out << newline;

  out << " Last submit " << width(3) << ": ";
  if (state.lastSubmitTeam != kNoneMarker) {
    writeSummaryDetails(out, state.lastSubmitTime, state.lastSubmitTeam, state.lastSubmitProblem,
                        state.lastSubmitVerdict);
    if (state.lastSubmitVerdict != "OK") out << " On Test " << state.lastSubmitTest;
  }
  out << newline;
}

void writeHeader(const ContestState& state, const ScreenLayout& layout, ScreenStream& out) {
  const int64_t extraNameColumns =
      layout.nameColumns == 0 ? 0 : static_cast<int64_t>(layout.nameColumns) - (kNameColumns - 1);
  out << width(15) << setYellow << "Team" << width(12 + extraNameColumns) << " ";
  for (int32_t p = 0; p < state.problemCount; ++p) out << width(4) << problemLetter(p);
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
size_t cellIndex(const Team& team, size_t problem) {
  const bool touched = team.acceptMinute[problem] != -1;
  const bool accepted = team.solved[problem] == 1;
  const auto count = static_cast<uint32_t>(team.rejectCount[problem]);
  if (touched & (count >= CellTexts::kCounts)) return CellTexts::kUntabled;  // & : one branch
  // Products, not choices: a compiler may well make a choice a branch again.
  const size_t first = CellTexts::kFirstPlus + size_t{!accepted} * CellTexts::kCounts;
  return size_t{touched} * (first + count);
}

// The text of a cell that is not in the table, spelled out.
CountText untabledCell(const Team& team, size_t problem) {
  return CountText(team.solved[problem] == 1 ? '+' : '-', team.rejectCount[problem]);
}

void writeCell(const Team& team, size_t problem, const CellTexts& texts, ScreenStream& out) {
  const size_t index = cellIndex(team, problem);
  if (index == CellTexts::kUntouched) {
    out << texts[index];
    return;
  }
  out.setColour(team.solved[problem] == 1 ? Colour::kGreen : Colour::kRed);
  if (index == CellTexts::kUntabled) {
    out << width(4) << untabledCell(team, problem);
  } else {
    out << texts[index];
  }
  out.setColour(Colour::kGrey);
}

// Without colours to place between them, a row's cells go to the stream as one text built
// in `scratch`: most cells are then one four-byte move.
void writeUncolouredCells(const Team& team, const CellTexts& texts, std::string& scratch,
                          ScreenStream& out) {
  constexpr size_t kLongestCell = 12;  // a sign and -2147483648
  if (scratch.size() < team.solved.size() * kLongestCell) {
    scratch.resize(team.solved.size() * kLongestCell);
  }
  char* const first = scratch.data();
  char* next = first;
  for (size_t p = 0; p < team.solved.size(); ++p) {
    const size_t index = cellIndex(team, p);
    if (index == CellTexts::kUntabled) {
      const CountText count = untabledCell(team, p);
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

void writeRow(const Team& team, int32_t rank, const ScreenLayout& layout, std::string& scratch,
              ScreenStream& out) {
  out << width(3) << rank << " ";
  if (layout.nameColumns == 0) {
    const auto nameColumns = static_cast<int64_t>(out.columns(team.name));
    out << fromRunlog(team.name) << width(kNameColumns - nameColumns) << " ";
  } else {
    out << fitted(team.name, layout.nameColumns) << " ";
  }
  static const CellTexts kCellTexts;
  if (out.showsColours()) {
    for (size_t p = 0; p < team.solved.size(); ++p) writeCell(team, p, kCellTexts, out);
  } else {
    writeUncolouredCells(team, kCellTexts, scratch, out);
  }
  out << width(5) << team.solvedCount << width(6) << team.penalty << newline;
}

}  // namespace

void drawStandings(ContestState& state, ScreenStream& out, const ScreenLayout& layout) {
  sortTeams(state);
  clearScreen(out);
  out << newline;
  out << kNameIndent << setGreen << fromRunlog(state.contestName) << newline;
  writeSummaries(state, out);
  out << kSeparator << newline;
  writeHeader(state, layout, out);

  // The rows to come lie anywhere in memory: their cells are asked for a few rows ahead.
  constexpr size_t kRowsAhead = 4;
  const TeamList& teams = state.teams;
  const size_t first = std::min(layout.firstRow, teams.size());
  const size_t end = first + std::min(layout.rowCount, teams.size() - first);
  std::string scratch;
  int32_t rank = 0;
  for (size_t row = 0; row < first; ++row) rank = competitionRank(teams, row, rank);
  for (size_t row = first; row < end; ++row) {
    // A failed output takes nothing more: formatting the rest would only cost time.
    if (out.sink().failed()) return;
    rank = competitionRank(teams, row, rank);
    if (row + kRowsAhead < end) prefetchCells(teams[row + kRowsAhead]);
    writeRow(teams[row], rank, layout, scratch, out);
  }

  out << newline;
  out << kMinuteIndent << setRed << state.shownMinute << " of " << state.contestDuration / 60
      << newline;
  out << setGrey << kCredit << newline;
  out.flush();
}

size_t alignedNameColumns(const TeamList& teams, const Charset& charset) {
  auto widest = static_cast<size_t>(kNameColumns - 1);
  for (const Team& team : teams) {
    widest = std::max(widest, std::min(shownColumns(charset, team.name), kWidestAlignedName));
  }
  return widest;
}
