#include "view/ansi_frame.h"

#include <utility>

#include "view/last_view.h"

namespace {

constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kEraseLine = "\x1b[K";
constexpr std::string_view kEraseBelow = "\x1b[J";
constexpr std::string_view kReverse = "\x1b[7m";
constexpr std::string_view kReverseOff = "\x1b[27m";

// Appends a line's text with its colour changes; `current` is the colour in force. A line
// in reverse video is so without colours too: it is what marks the team followed. Reverse
// ends before the erase that follows the line, which would fill the rest of the row with it.
void appendLine(const ScreenLine& line, bool colours, Colour& current, std::string& out) {
  if (line.reverse) out.append(kReverse);
  for (const Span& span : line.spans) {
    if (colours && span.colour != current) {
      out.append(ansiColour(span.colour));
      current = span.colour;
      // The normal colour's sequence ends every attribute, reverse video with it.
      if (line.reverse) out.append(kReverse);
    }
    out.append(span.text);
  }
  if (line.reverse) out.append(kReverseOff);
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

namespace {

class AnsiLastView : public LastViewWriter {
 public:
  explicit AnsiLastView(bool colours) : colours_(colours) {}
  void setColour(Colour colour) override {
    if (colours_) out_.append(ansiColour(colour));
  }
  void write(std::string_view text) override { out_.append(text); }
  void endLine(bool filled) override {
    if (!filled) out_.append(kEraseLine);
    out_.append("\r\n");
  }
  std::string take() { return std::move(out_); }

 private:
  bool colours_;
  std::string out_;
};

}  // namespace

std::string ansiLastView(const std::vector<ScreenLine>& frame, Window window, bool colours) {
  AnsiLastView writer(colours);
  writeLastView(frame, window, writer);
  return writer.take();
}
