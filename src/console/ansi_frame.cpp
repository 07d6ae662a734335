#include "console/ansi_frame.h"

#include <utility>

#include "console/last_view.h"

namespace {

constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kEraseLine = "\x1b[K";
constexpr std::string_view kEraseBelow = "\x1b[J";
constexpr std::string_view kReverse = "\x1b[7m";
constexpr std::string_view kReverseOff = "\x1b[27m";

// How a role shows where colours are not wanted: as plain text, but for the ones with
// attributes.
Colour withoutColour(Colour colour) { return hasAttributes(colour) ? colour : Colour::kGrey; }

// Appends a line's text with its colour changes; `current` is the colour in force. A line
// in reverse video is so without colours too: it is what marks the team followed. Reverse
// ends before the erase that follows the line, which would fill the rest of the row with it.
void appendLine(const ScreenLine& line, bool colours, Colour& current, std::string& out) {
  if (line.reverse) out.append(kReverse);
  for (const Span& span : line.spans) {
    const size_t before = out.size();
    appendColourChange(current, span.colour, colours, out);
    current = span.colour;
    // The normal colour's sequence ends every attribute, reverse video with it.
    if (line.reverse && out.size() != before) out.append(kReverse);
    out.append(span.text);
  }
  if (line.reverse) out.append(kReverseOff);
}

}  // namespace

void appendColourChange(Colour from, Colour to, bool colours, std::string& out) {
  if (!colours) {
    from = withoutColour(from);
    to = withoutColour(to);
  }
  if (from == to) return;
  // An attribute stays in force through a change of colour: only a reset ends it. And a
  // role with attributes starts from the normal colour.
  if (hasAttributes(from) || (hasAttributes(to) && from != Colour::kGrey)) {
    out.append(kNormalColour);
  }
  if (to == Colour::kGrey) {
    if (!hasAttributes(from)) out.append(kNormalColour);
    return;
  }
  out.append(!colours && reversedWithoutColour(to) ? kReverse : ansiColour(to));
}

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
    case Colour::kFirstSolve:
      return "\x1b[97;42m";
    case Colour::kBold:
      return "\x1b[1m";
    case Colour::kGold:
      return "\x1b[30;103m";
    case Colour::kSilver:
      return "\x1b[30;47m";
    case Colour::kBronze:
      return "\x1b[30;43m";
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
    // An erase paints with the background in force: a line cut in a first solve must not
    // paint the rest of the row green.
    if (hasAttributes(current)) {
      appendColourChange(current, Colour::kGrey, colours, out);
      current = Colour::kGrey;
    }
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
  appendColourChange(current, Colour::kGrey, colours, out);
  return out;
}

namespace {

class AnsiLastView : public LastViewWriter {
 public:
  explicit AnsiLastView(bool colours) : colours_(colours) {}
  void setColour(Colour colour) override {
    appendColourChange(current_, colour, colours_, out_);
    current_ = colour;
  }
  void write(std::string_view text) override { out_.append(text); }
  void endLine(bool filled) override {
    if (!filled) out_.append(kEraseLine);
    out_.append("\r\n");
  }
  std::string take() { return std::move(out_); }

 private:
  bool colours_;
  Colour current_ = Colour::kGrey;
  std::string out_;
};

}  // namespace

std::string ansiLastView(const std::vector<ScreenLine>& frame, Window window, bool colours) {
  AnsiLastView writer(colours);
  writeLastView(frame, window, writer);
  return writer.take();
}
