#include "view/key_help.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr size_t kTop = 1;
constexpr size_t kLeft = 2;

// Appends `text` to `line` in `colour`, joined to the last span when it has that colour.
void appendSpan(ScreenLine& line, Colour colour, std::string_view text, size_t columns) {
  if (text.empty()) return;
  if (!line.spans.empty() && line.spans.back().colour == colour) {
    line.spans.back().text.append(text);
  } else {
    line.spans.push_back(Span{colour, std::string(text)});
  }
  line.columns += columns;
}

// The length of the first character of `text` and its columns, as fittingBytes measures.
size_t firstGlyph(const Charset& charset, std::string_view text, size_t& columns) {
  size_t taken = 0;
  size_t bytes = fittingBytes(charset, text, 1, taken);
  if (bytes == 0) bytes = fittingBytes(charset, text, 2, taken);
  if (bytes == 0) {
    taken = 1;
    bytes = 1;
  }
  columns = taken;
  return bytes;
}

// One line of the box: its borders and the text in `inner` columns.
ScreenLine boxLine(std::string_view left, std::string_view fill, std::string_view right,
                   std::string_view text, size_t inner, bool heading) {
  ScreenLine line;
  appendSpan(line, Colour::kGrey, left, 1);
  std::string middle;
  if (!fill.empty()) {
    for (size_t i = 0; i < inner; ++i) middle.append(fill);
    appendSpan(line, Colour::kGrey, middle, inner);
  } else {
    middle = " " + std::string(text);
    middle.append(inner - std::min(inner, middle.size()), ' ');
    appendSpan(line, heading ? Colour::kYellow : Colour::kGrey, middle, inner);
  }
  appendSpan(line, Colour::kGrey, right, 1);
  return line;
}

}  // namespace

ScreenLine lineColumns(const ScreenLine& line, size_t from, size_t to, const Charset& charset) {
  ScreenLine part;
  size_t column = 0;  // of the line, at the start of the span's text still to look at
  for (const Span& span : line.spans) {
    std::string_view text = span.text;
    while (!text.empty() && column < to) {
      size_t columns = 0;
      const size_t bytes = firstGlyph(charset, text, columns);
      if (column >= from && column + columns <= to) {
        appendSpan(part, span.colour, text.substr(0, bytes), columns);
      } else if (column + columns > from) {
        // Straddles an edge: its columns within the part are blank.
        const size_t shown = std::min(column + columns, to) - std::max(column, from);
        appendSpan(part, span.colour, std::string(shown, ' '), shown);
      }
      column += columns;
      text.remove_prefix(bytes);
    }
  }
  return part;
}

void overlayKeyHelp(std::vector<ScreenLine>& frame, Window window, const Charset& charset,
                    const std::vector<std::string>& lines) {
  size_t inner = 0;
  for (const std::string& text : lines) inner = std::max(inner, text.size() + 2);
  const bool utf8 = charset.utf8();
  const std::string_view horizontal = utf8 ? "\xe2\x94\x80" : "-";
  const std::string_view vertical = utf8 ? "\xe2\x94\x82" : "|";
  std::vector<ScreenLine> box;
  box.push_back(boxLine(utf8 ? "\xe2\x94\x8c" : "+", horizontal, utf8 ? "\xe2\x94\x90" : "+", "",
                        inner, false));
  for (size_t i = 0; i < lines.size(); ++i) {
    box.push_back(boxLine(vertical, "", vertical, lines[i], inner, i == 0));
  }
  box.push_back(boxLine(utf8 ? "\xe2\x94\x94" : "+", horizontal, utf8 ? "\xe2\x94\x98" : "+", "",
                        inner, false));

  const size_t boxColumns = inner + 2;
  for (size_t i = 0; i < box.size() && kTop + i < window.rows; ++i) {
    if (frame.size() <= kTop + i) frame.resize(kTop + i + 1);
    ScreenLine& line = frame[kTop + i];
    ScreenLine joined = lineColumns(line, 0, kLeft, charset);
    if (joined.columns < kLeft) appendSpan(joined, Colour::kGrey, std::string(kLeft - joined.columns, ' '), kLeft - joined.columns);
    for (const Span& span : box[i].spans) {
      appendSpan(joined, span.colour, span.text, 0);
    }
    joined.columns += boxColumns;
    const ScreenLine after = lineColumns(line, kLeft + boxColumns, window.columns, charset);
    for (const Span& span : after.spans) appendSpan(joined, span.colour, span.text, 0);
    joined.columns += after.columns;
    // Cut to the window as every line of a frame is.
    line = lineColumns(joined, 0, window.columns, charset);
  }
}
