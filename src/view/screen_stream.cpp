/*
 * Holds the out-of-line parts of ScreenStream: the long paths for text and spaces, the formatting
 * of numbers and run log texts, the line end and the manipulators. Short items go into the fixed
 * items_ buffer; when a longer one comes or the buffer runs short, pendingLine moves the buffer
 * into line_ and the item joins it there. newline hands the sink the buffer alone when nothing
 * reached line_, otherwise line_ after the buffer is moved into it.
 */
#include "view/screen_stream.h"

#include <charconv>
#include <cstring>

void ScreenStream::putLong(std::string_view text) {
  if (text.size() <= sizeof items_ - itemCount_) {
    std::memcpy(items_ + itemCount_, text.data(), text.size());
    itemCount_ += text.size();
    return;
  }
  pendingLine();
  // The buffer is empty here, so a text of up to kShort bytes goes back through put into it.
  if (text.size() > kShort) {
    line_.append(text);
    return;
  }
  put(text);
}

void ScreenStream::putLongSpaces(size_t count) {
  pendingLine();
  if (count > kShort) {
    line_.append(count, ' ');
    return;
  }
  putSpaces(count);
}

ScreenStream& ScreenStream::operator<<(int32_t value) {
  char digits[12];
  // Twelve bytes hold a sign and the ten digits of any int32_t; the digits then take a pending
  // width as a plain text.
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  return *this << std::string_view(digits, static_cast<size_t>(result.ptr - digits));
}

ScreenStream& ScreenStream::operator<<(RunlogText text) {
  if (charset_ == nullptr) return *this << text.bytes;
  // The columns are counted only where a width wants them: the screen sets none for texts.
  if (width_ > 0) fill(shownColumns(*charset_, text.bytes));
  width_ = 0;
  appendShown(*charset_, text.bytes, pendingLine());
  return *this;
}

ScreenStream& ScreenStream::operator<<(FittedText text) {
  width_ = 0;
  size_t columns = text.bytes.size();
  if (charset_ == nullptr) {
    put(text.bytes);
  } else {
    columns = appendShownFitted(*charset_, text.bytes, text.columns, pendingLine());
  }
  if (columns < text.columns) putSpaces(text.columns - columns);
  return *this;
}

ScreenStream& ScreenStream::operator<<(CroppedText text) {
  if (charset_ == nullptr) return *this << text.bytes.substr(0, text.columns);
  std::string shown;
  appendShown(*charset_, text.bytes, shown);
  size_t taken = 0;
  // shown is cut after the last whole character within text.columns; taken, its width, pads the
  // pending width before it.
  shown.resize(fittingBytes(*charset_, shown, text.columns, taken));
  fill(taken);
  put(shown);
  return *this;
}

void ScreenStream::newline() {
  put("\n");
  // A line that never had to leave the item buffer goes from there, without a copy.
  if (line_.empty()) {
    sink_.write(std::string_view(items_, itemCount_));
    itemCount_ = 0;
    return;
  }
  sink_.write(pendingLine());
  line_.clear();
}

namespace {

template <Colour kColour>
ScreenStream& colourManipulator(ScreenStream& out) {
  out.setColour(kColour);
  return out;
}

}  // namespace

ScreenStream& setRed(ScreenStream& out) { return colourManipulator<Colour::kRed>(out); }
ScreenStream& setGreen(ScreenStream& out) { return colourManipulator<Colour::kGreen>(out); }
ScreenStream& setYellow(ScreenStream& out) { return colourManipulator<Colour::kYellow>(out); }
ScreenStream& setGrey(ScreenStream& out) { return colourManipulator<Colour::kGrey>(out); }

ScreenStream& newline(ScreenStream& out) {
  out.newline();
  return out;
}

ScreenStream& clearScreen(ScreenStream& out) {
  out.clear();
  return out;
}
