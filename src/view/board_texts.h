// The texts of the board that the screen of files and pipes and the full-screen view both
// write: a problem's header and its cells. Inline: the cells are most of a large screen.
#ifndef STANDINGS_VIEW_BOARD_TEXTS_H_
#define STANDINGS_VIEW_BOARD_TEXTS_H_

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contest/contest.h"
#include "standings/standings.h"
#include "view/screen_stream.h"

// A problem's column holds this many columns of its label, and a space before them.
inline constexpr size_t kLongestLabel = 3;

// The letters of problem `index` counted as the columns of a spreadsheet: A to Z, then AA,
// AB, ... ZZ, AAA. Negative indexes (which name no problem) give "?".
std::string problemLetters(int32_t index);

// A problem's header: its label where the contest gives labels (at most three columns of
// it), else its letters. Files and pipes name problem i by the character 'A' + i, on up the
// codes past 'Z' (with enough problem lines that runs into control codes, so it is masked
// like any text of the contest); the full-screen view goes on from Z as columns of a
// spreadsheet do: AA, AB, ...
struct ProblemHeading {
  const Contest& contest;
  int32_t problem;
  bool whole;  // the whole label (the summary lines), not cut to a column
  bool lettersPastZ = false;
};
inline ScreenStream& operator<<(ScreenStream& out, ProblemHeading heading) {
  const std::vector<std::string>& labels = heading.contest.problemLabels;
  if (heading.problem >= 0 && static_cast<size_t>(heading.problem) < labels.size()) {
    const std::string& label = labels[static_cast<size_t>(heading.problem)];
    if (heading.whole) return out << fromRunlog(label);
    return out << croppedText(label, kLongestLabel);
  }
  if (heading.lettersPastZ) {
    const std::string letters = problemLetters(heading.problem);
    if (heading.whole) return out << std::string_view(letters);
    return out << croppedText(letters, kLongestLabel);
  }
  const char letter =
      static_cast<char>(static_cast<unsigned char>(65u + static_cast<uint32_t>(heading.problem)));
  return out << fromRunlog(std::string_view(&letter, 1));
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
inline size_t cellIndex(const Cell& cell) {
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
inline CountText untabledCell(const Cell& cell) {
  if (cell.pending != 0) return CountText('?', cell.pending);
  return CountText(cell.solved == 1 ? '+' : '-', cell.rejectCount);
}

inline void writeCell(const Cell& cell, const CellTexts& texts, ScreenStream& out) {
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

#endif  // STANDINGS_VIEW_BOARD_TEXTS_H_
