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
  ScreenStream& operator<<(std::string_view text) {
    fill(text.size());
    put(text);
    return *this;
  }
  ScreenStream& operator<<(char c) { return *this << std::string_view(&c, 1); }
  ScreenStream& operator<<(int32_t value);
  ScreenStream& operator<<(RunlogText text);
  ScreenStream& operator<<(ScreenStream& (*manipulator)(ScreenStream&)) {
    return manipulator(*this);
  }

  void setColour(Colour colour) { sink_.setColour(colour, pendingLine()); }
  void clear() { sink_.clear(pendingLine()); }
  // Ends the line and hands it to the sink.
  void newline();

  ScreenSink& sink() const { return sink_; }

 private:
  // Short items are gathered in `items_` and joined to `line_` in one append whenever the
  // sink is to see the line: at a colour change, a clear and the line end. A large screen
  // is hundreds of thousands of items of a few characters, and a std::string appends each
  // through an out-of-line call.
  std::string& pendingLine() {
    line_.append(items_, itemCount_);
    itemCount_ = 0;
    return line_;
  }
  void put(std::string_view text) {
    if (text.size() > sizeof items_ - itemCount_) {
      pendingLine().append(text);
      return;
    }
    for (char c : text) items_[itemCount_++] = c;
  }
  void putSpaces(size_t count) {
    if (count > sizeof items_ - itemCount_) {
      pendingLine().append(count, ' ');
      return;
    }
    for (size_t i = 0; i < count; ++i) items_[itemCount_++] = ' ';
  }
  void fill(size_t itemLength) {
    if (width_ > 0 && static_cast<uint64_t>(width_) > itemLength) {
      putSpaces(static_cast<size_t>(width_) - itemLength);
    }
    width_ = 0;
  }

  ScreenSink& sink_;
  std::string line_;  // the text not yet handed over, up to the items gathered after it
  char items_[128];
  size_t itemCount_ = 0;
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
