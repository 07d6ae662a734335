/*
 * Builds the find prompt's line and places it on a frame's last row. promptLine shows the typed
 * text through the charset, drops characters from its start until the "/" and the rest fit, then
 * adds the hint or the no-match note, which cutToWindow trims since it comes last; putBottomLine
 * swaps the result into the window's bottom row.
 */
#include "view/prompt_line.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr std::string_view kEmptyHint =
    "  part of a team's name; Enter: keep it, Esc: back";
constexpr std::string_view kNoMatch = "  no team's name contains this";

}  // namespace

ScreenLine promptLine(std::string_view text, bool noMatch, const Charset& charset,
                      size_t columns) {
  std::string shown;
  size_t width = appendShown(charset, text, shown);
  // The "/" and the text take the line; the note after them goes first where room is short.
  size_t cut = 0;
  while (cut < shown.size() && 1 + width > columns) {
    const Charset::Glyph glyph = charset.next(std::string_view(shown).substr(cut));
    cut += glyph.bytes;
    // Negative glyph columns count as none; min keeps width from wrapping below zero.
    width -= std::min(width, static_cast<size_t>(std::max(glyph.columns, 0)));
  }
  ScreenLine line;
  line.spans.push_back(Span{Colour::kGrey, "/" + shown.substr(cut)});
  if (text.empty()) {
    line.spans.push_back(Span{Colour::kYellow, std::string(kEmptyHint)});
  } else if (noMatch) {
    line.spans.push_back(Span{Colour::kRed, std::string(kNoMatch)});
  }
  std::vector<ScreenLine> cutLine = cutToWindow({std::move(line)}, Window{1, columns}, charset);
  return std::move(cutLine.front());
}

void putBottomLine(std::vector<ScreenLine>& frame, Window window, ScreenLine line) {
  if (window.rows == 0) return;
  if (frame.size() < window.rows) frame.resize(window.rows);
  frame[window.rows - 1] = std::move(line);
}
