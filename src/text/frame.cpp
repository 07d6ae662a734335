/*
 * Records a screen as lines of one-colour spans, then cuts it to a window. write splits text at
 * line breaks; append opens lines lazily, caps their bytes and merges text into the last span
 * while the colour is unchanged. pageRows and frameRows pick the team rows; cutToWindow trims
 * lines to the width; reverseTeamRow and putHint then mark the result.
 */
#include "text/frame.h"

#include <algorithm>

void RecordedScreen::append(std::string_view text) {
  if (!lineOpen_) {
    lines_.emplace_back();
    lineOpen_ = true;
    lineBytes_ = 0;
  }
  // Bytes past the cap are dropped, but the line stays open, so a later line break still ends it.
  if (lineBytes_ >= maxLineBytes_) return;
  text = text.substr(0, maxLineBytes_ - lineBytes_);
  lineBytes_ += text.size();
  if (text.empty()) return;
  std::vector<Span>& spans = lines_.back().spans;
  if (!spans.empty() && spans.back().colour == colour_) {
    spans.back().text.append(text);
  } else {
    spans.push_back(Span{colour_, std::string(text)});
  }
}

void RecordedScreen::write(std::string_view text) {
  while (!text.empty()) {
    const size_t lineEnd = text.find('\n');
    append(text.substr(0, lineEnd));
    if (lineEnd == std::string_view::npos) return;
    lineOpen_ = false;
    text.remove_prefix(lineEnd + 1);
  }
}

void RecordedScreen::setColour(Colour colour, std::string& pending) {
  if (!pending.empty()) append(pending);
  pending.clear();
  colour_ = colour;
}

void RecordedScreen::clear(std::string& pending) {
  pending.clear();
  lines_.clear();
  lineOpen_ = false;
}

size_t pageRows(Window window, size_t teams) {
  constexpr size_t kAroundTable = kLinesAboveTable + kLinesBelowTable;
  // With 24 rows and 9 lines around the table, 15 teams fit (24 - 15 = 9), so all 15 show; 20
  // teams leave only 4, so 15 rows show.
  if (teams <= window.rows && window.rows - teams >= kAroundTable) return teams;
  return window.rows > kAroundTable ? window.rows - kAroundTable : 0;
}

RowRange frameRows(Window window, size_t teams, size_t offset) {
  const size_t count = pageRows(window, teams);
  // count is never more than teams, so teams - count cannot wrap, and the clamp keeps the last
  // page full.
  return RowRange{std::min(offset, teams - count), count};
}

std::vector<ScreenLine> cutToWindow(const std::vector<ScreenLine>& drawn, Window window,
                                    const Charset& charset) {
  std::vector<ScreenLine> frame(std::min(drawn.size(), window.rows));
  for (size_t i = 0; i < frame.size(); ++i) {
    ScreenLine& line = frame[i];
    line.reverse = drawn[i].reverse;
    for (const Span& span : drawn[i].spans) {
      size_t taken = 0;
      const size_t bytes = fittingBytes(charset, span.text, window.columns - line.columns, taken);
      if (bytes != 0) line.spans.push_back(Span{span.colour, span.text.substr(0, bytes)});
      line.columns += taken;
      // A span cut short means its next glyph did not fit, so later spans are not tried.
      if (bytes < span.text.size()) break;
    }
  }
  return frame;
}

void reverseTeamRow(std::vector<ScreenLine>& frame, RowRange rows, size_t row) {
  if (row < rows.first || row - rows.first >= rows.count) return;
  const size_t line = kLinesAboveTable + (row - rows.first);
  if (line < frame.size()) frame[line].reverse = true;
}

void putHint(std::vector<ScreenLine>& drawn, std::string_view hint) {
  if (drawn.empty() || hint.empty() || drawn.back().spans.empty()) return;
  std::vector<Span>& spans = drawn.back().spans;
  const std::string& first = spans.front().text;
  // One space before the hint and at least one after it, in the line's own free space.
  const size_t room = std::min(first.find_first_not_of(' '), first.size());
  if (room < hint.size() + 2) return;
  const Colour colour = spans.front().colour;
  // The leading 1 + hint.size() spaces give way to one space and the hint.
  std::string rest = first.substr(1 + hint.size());
  spans.front().text = " ";
  spans.insert(spans.begin() + 1, {Span{Colour::kYellow, std::string(hint)}, Span{colour, rest}});
}
