// The last view: the last frame of the full-screen view written as lines at the cursor of
// the normal screen, so that it stays there above the shell's prompt. One walk over the
// lines, the same on every platform; what a colour change, a text and a line end become is
// the writer's (ANSI bytes for a terminal, console calls on Windows).
#ifndef STANDINGS_CONSOLE_LAST_VIEW_H_
#define STANDINGS_CONSOLE_LAST_VIEW_H_

#include <string_view>
#include <vector>

#include "text/frame.h"
#include "text/screen_sink.h"

class LastViewWriter {
 public:
  virtual ~LastViewWriter() = default;
  // The text from now on is in `colour`; grey at first.
  virtual void setColour(Colour colour) = 0;
  virtual void write(std::string_view text) = 0;
  // The end of a line, back in grey; `filled`: its text took the window's whole width.
  virtual void endLine(bool filled) = 0;
};

// Each line of `frame` as its texts in their colours, grey again before each line end.
inline void writeLastView(const std::vector<ScreenLine>& frame, Window window,
                          LastViewWriter& writer) {
  Colour current = Colour::kGrey;
  for (const ScreenLine& line : frame) {
    for (const Span& span : line.spans) {
      if (span.colour != current) {
        writer.setColour(span.colour);
        current = span.colour;
      }
      writer.write(span.text);
    }
    if (current != Colour::kGrey) {
      writer.setColour(Colour::kGrey);
      current = Colour::kGrey;
    }
    writer.endLine(line.columns >= window.columns);
  }
}

#endif  // STANDINGS_CONSOLE_LAST_VIEW_H_
