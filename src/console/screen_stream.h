// The output chain of the screen: items with a field width set for the next item only,
// colour operations that write no character, and lines handed to the sink whole.
//
// A width is right-justified with spaces, never cuts, and a negative one counts as none. A
// colour operation between a width and its item leaves the width pending, and the fill is
// then written after the colour change, so it takes the new colour:
//
//   out << width(4) << setGreen << "+" << setGrey;   // "   +", all four in green
#ifndef STANDINGS_CONSOLE_SCREEN_STREAM_H_
#define STANDINGS_CONSOLE_SCREEN_STREAM_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen_sink.h"

struct Width {
  int64_t columns;
};
inline Width width(int64_t columns) { return Width{columns}; }

// A text from the run log, which on a terminal is shown with its control bytes masked.
struct RunlogText {
  std::string_view bytes;
};
inline RunlogText fromRunlog(std::string_view bytes) { return RunlogText{bytes}; }

class ScreenStream {
 public:
  explicit ScreenStream(ScreenSink& sink) : sink_(sink) {}

  ScreenStream& operator<<(Width next) {
    width_ = next.columns;
    return *this;
  }
  ScreenStream& operator<<(std::string_view text);
  ScreenStream& operator<<(char c) { return *this << std::string_view(&c, 1); }
  ScreenStream& operator<<(int32_t value);
  ScreenStream& operator<<(RunlogText text);
  ScreenStream& operator<<(ScreenStream& (*manipulator)(ScreenStream&)) {
    return manipulator(*this);
  }

  void setColour(Colour colour) { sink_.setColour(colour, line_); }
  void clear() { sink_.clear(line_); }
  // Ends the line and hands it to the sink.
  void newline();

  ScreenSink& sink() const { return sink_; }

 private:
  void fill(size_t itemLength);

  ScreenSink& sink_;
  std::string line_;  // the text not yet handed over
  int64_t width_ = 0;
};

ScreenStream& setRed(ScreenStream& out);
ScreenStream& setGreen(ScreenStream& out);
ScreenStream& setYellow(ScreenStream& out);
ScreenStream& setGrey(ScreenStream& out);
ScreenStream& newline(ScreenStream& out);
// Everything written before is on the display first; the next character written after it
// stands at the top-left corner.
ScreenStream& clearScreen(ScreenStream& out);

#endif  // STANDINGS_CONSOLE_SCREEN_STREAM_H_
