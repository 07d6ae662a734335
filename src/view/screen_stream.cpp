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
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  return *this << std::string_view(digits, static_cast<size_t>(result.ptr - digits));
}

ScreenStream& ScreenStream::operator<<(RunlogText text) {
  if (!sink_.masksControls()) return *this << text.bytes;
  fill(text.bytes.size());
  // Every byte that a terminal could take as a command becomes one "?", so the text keeps
  // its length: the C0 controls and DEL, and the C1 controls in their UTF-8 form (C2 80 to
  // C2 9F; U+009B starts an escape sequence on terminals that obey C1 in UTF-8).
  const std::string_view bytes = text.bytes;
  std::string& line = pendingLine();
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    bool c1 = byte == 0xC2 && i + 1 < bytes.size() &&
              static_cast<unsigned char>(bytes[i + 1]) >= 0x80 &&
              static_cast<unsigned char>(bytes[i + 1]) <= 0x9F;
    if (c1) {
      line.append("??");
      ++i;
    } else {
      line.push_back(byte < 32 || byte == 127 ? '?' : bytes[i]);
    }
  }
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
