// The pieces of text that every export of the standings shares: a problem's label, a cell as
// the screen spells it, the moment the standings stand at, and text made safe to carry as
// UTF-8. Pure functions; each appends to a string, as the writers build their output a row
// at a time.
#ifndef STANDINGS_EXPORT_EXPORT_TEXTS_H_
#define STANDINGS_EXPORT_EXPORT_TEXTS_H_

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "contest/contest.h"
#include "standings/standings.h"

// A cell as the screen shows it, without the "." of an untouched one: "" untouched, "+" or
// "+N" solved after N rejections, "-N" rejected N times so far, "?N" not solved with
// submissions not judged yet (N: its counted rejections and those submissions). Built in
// place, as a large contest has millions of cells.
class CellText {
 public:
  explicit CellText(const Cell& cell);
  std::string_view view() const { return std::string_view(text_, length_); }

 private:
  char text_[12];  // a sign and -2147483648
  size_t length_ = 0;
};

inline void appendCellText(std::string& out, const Cell& cell) {
  out.append(CellText(cell).view());
}

// Asks for the team record and the cells of the row `ahead` rows after `row` (if any): rows
// are in board order, and their teams' records and cells lie anywhere in memory, so without
// it nearly every row of a large contest waits for memory twice.
void prefetchRowAhead(const Contest& contest, const Standings& standings, size_t row);

// True when `team` made the first counted acceptance of `problem` in these standings.
// Inline: asked for every cell of a board.
inline bool firstToSolve(const Standings& standings, uint32_t team, int32_t problem) {
  if (problem < 0 || static_cast<size_t>(problem) >= standings.firstSolves.size()) return false;
  const FirstSolve& first = standings.firstSolves[static_cast<size_t>(problem)];
  return first.present && first.team == team;
}

// Copies `text` to `at`, for text built in place; returns the end.
inline char* putText(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

void appendNumber(std::string& out, int64_t value);

// The characters of `value` in decimal, a minus sign included.
size_t decimalLength(int64_t value);

// `text` with every byte that does not begin a well-formed UTF-8 character replaced by
// U+FFFD, so that the output is UTF-8 whatever the run log held.
void appendValidUtf8(std::string& out, std::string_view text);

// The moment in words, for people: "minute 150 of 300, 412 runs".
std::string momentText(const Contest& contest, const Standings& standings);

// How far a feed reaches (Contest::progress), as the exports tell it: the words of
// progressText and their parts as data.
struct FeedReach {
  bool known = false;  // false for a contest its source holds whole (a run log)
  std::string text;    // progressText: "frozen at 4:00, 545 pending"
  // "frozen" (submissions from the freeze on without a judgement), "finalized", "ended" or
  // "running" (the feed stops before the end: "minute 148 of 300"), as the words say.
  std::string_view state;
  std::optional<int32_t> frozenAtMinute;  // where the board froze, when the feed says
  int32_t reachedMinute = 0;              // the contest minute of its latest submission
  uint64_t pending = 0;                   // its submissions without a judgement
};
FeedReach feedReach(const Contest& contest);

// The moment, and for a feed how far it reaches, for a title: "minute 300 of 300, 412 runs;
// the feed: frozen at 4:00, 43 pending".
std::string titleMoment(const Contest& contest, const Standings& standings);


#endif  // STANDINGS_EXPORT_EXPORT_TEXTS_H_
