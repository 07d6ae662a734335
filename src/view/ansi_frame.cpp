#include "view/ansi_frame.h"

namespace {

constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kEraseLine = "\x1b[K";
constexpr std::string_view kEraseBelow = "\x1b[J";

// Appends a line's text with its colour changes; `current` is the colour in force.
void appendLine(const ScreenLine& line, bool colours, Colour& current, std::string& out) {
  for (const Span& span : line.spans) {
    if (colours && span.colour != current) {
      out.append(ansiColour(span.colour));
      current = span.colour;
    }
    out.append(span.text);
  }
}

}  // namespace

std::string_view ansiColour(Colour colour) {
  switch (colour) {
    case Colour::kRed:
      return "\x1b[91m";
    case Colour::kGreen:
      return "\x1b[92m";
    case Colour::kYellow:
      return "\x1b[93m";
    case Colour::kBlue:
      return "\x1b[94m";
    case Colour::kGrey:
      break;
  }
  return kNormalColour;
}

std::string ansiFrame(const std::vector<ScreenLine>& frame, Window window, bool colours) {
  std::string out;
  Colour current = Colour::kGrey;
  if (colours) out.append(kNormalColour);
  out.append(kHome);
  for (size_t i = 0; i < frame.size(); ++i) {
    const ScreenLine& line = frame[i];
    appendLine(line, colours, current, out);
    const bool full = line.columns >= window.columns;
    const bool last = i + 1 == frame.size();
    if (!last) {
      if (!full) out.append(kEraseLine);
      out.append("\r\n");
    } else if (frame.size() < window.rows) {
      // Rows are left below: erase them, and the rest of this line with them.
      if (full) out.append("\r\n");
      out.append(kEraseBelow);
    } else if (!full) {
      out.append(kEraseLine);
    }
  }
  if (frame.empty()) out.append(kEraseBelow);
  if (colours && current != Colour::kGrey) out.append(kNormalColour);
  return out;
}

std::string ansiLastView(const std::vector<ScreenLine>& frame, Window window, bool colours) {
  std::string out;
  Colour current = Colour::kGrey;
  for (const ScreenLine& line : frame) {
    appendLine(line, colours, current, out);
    if (colours && current != Colour::kGrey) {
      out.append(kNormalColour);
      current = Colour::kGrey;
    }
    if (line.columns < window.columns) out.append(kEraseLine);
    out.append("\r\n");
  }
  return out;
}
