// The output chain of the screen: items with a field width set for the next item only,
// colour operations that write no character, and lines handed to the sink whole.
//
// A width is right-justified with spaces, never cuts, and a negative one counts as none. A
// colour operation between a width and its item leaves the width pending, and the fill is
// then written after the colour change, so it takes the new colour:
//
//   out << width(4) << setGreen << "+" << setGrey;   // "   +", all four in green
#ifndef STANDINGS_VIEW_SCREEN_STREAM_H_
#define STANDINGS_VIEW_SCREEN_STREAM_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "support/copy_bytes.h"
#include "text/screen_sink.h"

struct Width {
  int64_t columns;
};
inline Width width(int64_t columns) { return Width{columns}; }

// A text from the run log: written byte for byte where the sink has no character set,
// otherwise as the character set shows it (charset.h).
struct RunlogText {
  std::string_view bytes;
};
inline RunlogText fromRunlog(std::string_view bytes) { return RunlogText{bytes}; }

// A text from the run log in exactly `columns` columns: padded with spaces after it, or cut
// with a mark of the cut when it is wider (appendShownFitted).
struct FittedText {
  std::string_view bytes;
  size_t columns;
};
inline FittedText fitted(std::string_view bytes, size_t columns) {
  return FittedText{bytes, columns};
}

// A text from the contest cut to at most `columns` columns, without a mark: a problem's label
// in its column.
struct CroppedText {
  std::string_view bytes;
  size_t columns;
};
inline CroppedText croppedText(std::string_view bytes, size_t columns) {
  return CroppedText{bytes, columns};
}

class ScreenStream {
 public:
  explicit ScreenStream(ScreenSink& sink)
      : sink_(sink), showsColours_(sink.showsColours()), charset_(sink.charset()) {}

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
  ScreenStream& operator<<(FittedText text);
  ScreenStream& operator<<(CroppedText text);
  ScreenStream& operator<<(ScreenStream& (*manipulator)(ScreenStream&)) {
    return manipulator(*this);
  }

  void setColour(Colour colour) {
    if (showsColours_) sink_.setColour(colour, pendingLine());
  }
  // False when colour changes are skipped: the output shows none.
  bool showsColours() const { return showsColours_; }
  void clear() { sink_.clear(pendingLine()); }
  // Ends the line and hands it to the sink.
  void newline();
  // The end of a screen: the sink hands over what it held back.
  void flush() { sink_.flush(); }
  // The columns a run log text takes on this output.
  size_t columns(std::string_view runlogText) const {
    return charset_ != nullptr ? shownColumns(*charset_, runlogText) : runlogText.size();
  }

  ScreenSink& sink() const { return sink_; }

  // Room for up to `count` bytes of text written in place at the end of the output, then
  // taken with wrote(); null where there is not that much room (or a width is waiting):
  // then write as usual.
  char* roomFor(size_t count) {
    if (width_ != 0 || sizeof items_ - itemCount_ < count) return nullptr;
    return items_ + itemCount_;
  }
  void wrote(size_t count) { itemCount_ += count; }

 private:
  // Items are gathered in `items_` while they fit, and joined to `line_` in one append
  // whenever the sink is to see the line: at a colour change, a clear and the line end (a
  // line that fit whole goes to the sink straight from `items_`). A large screen is hundreds
  // of thousands of items of a few characters, and a std::string appends each through an
  // out-of-line call; here an item of up to kShort characters (a number, a short name) is a
  // few moves.
  static constexpr size_t kShort = 16;
  static constexpr char kSpaces[kShort + 1] = "                ";

  std::string& pendingLine() {
    if (itemCount_ != 0) line_.append(items_, itemCount_);
    itemCount_ = 0;
    return line_;
  }
  void put(std::string_view text) {
    if (text.size() > kShort || sizeof items_ - itemCount_ < kShort) return putLong(text);
    copyBytes(items_ + itemCount_, text.data(), text.size());
    itemCount_ += text.size();
  }
  void putSpaces(size_t count) {
    if (count > kShort || sizeof items_ - itemCount_ < kShort) return putLongSpaces(count);
    // All sixteen: the bytes past `count` are not part of the text yet.
    std::memcpy(items_ + itemCount_, kSpaces, kShort);
    itemCount_ += count;
  }
  // Out of line, so that the short cases above stay small enough to be inlined.
  void putLong(std::string_view text);
  void putLongSpaces(size_t count);
  void fill(size_t itemLength) {
    if (width_ > 0 && static_cast<uint64_t>(width_) > itemLength) {
      putSpaces(static_cast<size_t>(width_) - itemLength);
    }
    width_ = 0;
  }

  ScreenSink& sink_;
  bool showsColours_;
  const Charset* charset_;
  std::string line_;  // the text not yet handed over, up to the items gathered after it
  char items_[512];  // a row's cells of 26 problems and more, written in place
  size_t itemCount_ = 0;
  int64_t width_ = 0;
};

ScreenStream& setRed(ScreenStream& out);
ScreenStream& setGreen(ScreenStream& out);
ScreenStream& setYellow(ScreenStream& out);
ScreenStream& setGrey(ScreenStream& out);
ScreenStream& newline(ScreenStream& out);
// A new screen begins (ScreenSink::clear): what was written before is handed over first.
ScreenStream& clearScreen(ScreenStream& out);

#endif  // STANDINGS_VIEW_SCREEN_STREAM_H_
