/*
 * Builds the text pieces every export appends as it writes a row: numbers in decimal, a cell's
 * screen text in a fixed buffer, the moment and the feed's reach in words, and names made valid
 * UTF-8. CellText and putText let writers place text straight into a buffer. prefetchRowAhead is
 * meant to be called for each row before that row is written.
 */
#include "export/export_texts.h"

#include <charconv>

#include "support/prefetch.h"
#include "text/utf8_columns.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

void appendNumber(std::string& out, int64_t value) {
  // Enough for any int64_t: the smallest one takes 20 characters with its sign.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<size_t>(end - digits));
}

size_t decimalLength(int64_t value) {
  // For -305 the length starts at 2, the value goes -305, -30, -3, and the result is 4, the length
  // of "-305".
  size_t length = value < 0 ? 2 : 1;
  // Negative values count down, so that the smallest one needs no negation.
  if (value > 0) value = -value;
  while (value <= -10) {
    value /= 10;
    ++length;
  }
  return length;
}

CellText::CellText(const Cell& cell) {
  const bool solved = cell.solved == 1;
  const bool pending = !solved && cell.pending != 0;
  // A cell with acceptMinute -1 and nothing pending keeps length 0, so its view is empty.
  if (cell.acceptMinute == -1 && !pending) return;
  text_[0] = solved ? '+' : pending ? '?' : '-';
  length_ = 1;
  if (solved && cell.rejectCount == 0) return;
  // A pending cell shows cell.pending, which already counts its rejections as well as its unjudged
  // submissions.
  const int32_t count = pending ? cell.pending : cell.rejectCount;
  // Most counts are a digit.
  if (count >= 0 && count < 10) {
    text_[1] = static_cast<char>('0' + count);
    length_ = 2;
    return;
  }
  // The length is measured from text_, so it includes the sign: a count of 12 after '-' gives
  // "-12", length 3.
  length_ = static_cast<size_t>(std::to_chars(text_ + 1, text_ + sizeof text_, count).ptr - text_);
}

void prefetchRowAhead(const Contest& contest, const Standings& standings, size_t row) {
  constexpr size_t kRowsAhead = 4;
  // The last four rows have no row that far ahead, so nothing is asked for.
  if (row + kRowsAhead >= standings.rows.size()) return;
  const uint32_t team = standings.rows[row + kRowsAhead].team;
  prefetch(&contest.teams[team]);
  prefetchTwoLines(standings.cellsOf(team));
}

void appendValidUtf8(std::string& out, std::string_view text) {
  while (!text.empty()) {
    // ASCII runs are copied whole: names are mostly ASCII.
    size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    out.append(text.data(), ascii);
    text.remove_prefix(ascii);
    if (text.empty()) return;
    char32_t code = 0;
    const size_t length = decodeUtf8(text, code);
    // A length of 0 means no well-formed character starts here, so one byte is replaced and
    // decoding resumes at the next: 0xFF then 'a' gives U+FFFD then 'a'.
    if (length == 0) {
      out.append(kReplacement);
      text.remove_prefix(1);
    } else {
      out.append(text.data(), length);
      text.remove_prefix(length);
    }
  }
}

std::string momentText(const Contest& contest, const Standings& standings) {
  std::string text = "minute ";
  appendNumber(text, standings.shownMinute);
  text.append(" of ");
  appendNumber(text, lengthMinutes(contest));
  text.append(", ");
  appendNumber(text, standings.cursor);
  // Only a cursor of exactly 1 takes the singular.
  text.append(standings.cursor == 1 ? " run" : " runs");
  return text;
}

FeedReach feedReach(const Contest& contest) {
  FeedReach reach;
  const ContestProgress& progress = contest.progress;
  if (!progress.known) return reach;
  reach.known = true;
  reach.text = progressText(contest);
  // The order progressText chooses its words in.
  reach.state = progress.finalized                                             ? "finalized"
                : progress.frozenAt && !progress.thawed && progress.pending != 0 ? "frozen"
                : progress.ended                                               ? "ended"
                                                                               : "running";
  // Left empty when the feed gives no freeze time.
  if (progress.frozenAt) reach.frozenAtMinute = runMinute(*progress.frozenAt);
  reach.reachedMinute = runMinute(progress.reached);
  reach.pending = progress.pending;
  return reach;
}

std::string titleMoment(const Contest& contest, const Standings& standings) {
  std::string text = momentText(contest, standings);
  const FeedReach reach = feedReach(contest);
  if (reach.known) text.append("; the feed: ").append(reach.text);
  return text;
}
