#include "console/posix_screen.h"

#include <errno.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

std::string_view colourSequence(Colour colour) {
  switch (colour) {
    case Colour::kRed:
      return "\x1b[91m";
    case Colour::kGreen:
      return "\x1b[92m";
    case Colour::kYellow:
      return "\x1b[93m";
    case Colour::kGrey:
      break;
  }
  // The terminal's own colour, so that it is left normal when the program ends.
  return "\x1b[0m";
}

constexpr std::string_view kClearSequence = "\x1b[H\x1b[2J\x1b[3J";

bool isUtf8Codeset(const char* codeset) {
  return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
}

}  // namespace

PosixScreenMode PosixScreen::detectMode(int fd) {
  PosixScreenMode mode;
  mode.terminal = isatty(fd) == 1;
  const char* noColor = std::getenv("NO_COLOR");
  mode.colours = mode.terminal && (noColor == nullptr || noColor[0] == '\0');
  mode.utf8 = mode.terminal && isUtf8Codeset(nl_langinfo(CODESET));
  return mode;
}

void PosixScreen::write(std::string_view text) {
  while (!text.empty() && !failed_) {
    ssize_t written = ::write(fd_, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      if (interrupted_ != nullptr) interrupted_();
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the descriptor non-blocking: wait for room instead of spinning.
      pollfd ready{fd_, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else {
      failed_ = true;  // closed pipe, full disk, hung-up terminal: give up for good
    }
  }
}

void PosixScreen::setColour(Colour colour, std::string& pending) {
  if (mode_.colours) pending.append(colourSequence(colour));
}

void PosixScreen::clear(std::string& pending) {
  if (mode_.terminal) pending.append(kClearSequence);
}

size_t PosixScreen::columns(std::string_view text) const {
  if (!mode_.utf8) return text.size();
  // Plain ASCII, as most names are, takes a column a byte (a control shows as one "?"):
  // the C library's conversion for every name was a third of a large terminal screen.
  const bool ascii = std::all_of(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
  if (ascii) return text.size();
  size_t columns = 0;
  std::mbstate_t state{};
  while (!text.empty()) {
    wchar_t wide = 0;
    size_t length = std::mbrtowc(&wide, text.data(), text.size(), &state);
    if (length == static_cast<size_t>(-1) || length == static_cast<size_t>(-2)) {
      // An invalid or cut-off sequence shows one replacement per byte.
      state = std::mbstate_t{};
      ++columns;
      text.remove_prefix(1);
      continue;
    }
    if (length == 0) length = 1;  // a zero byte, shown masked
    int width = wcwidth(wide);
    if (wide >= 0x80 && wide <= 0x9F) {
      columns += 2;  // a C1 control, masked to one "?" per byte
    } else {
      columns += width < 0 ? 1 : static_cast<size_t>(width);  // a C0 control: one "?"
    }
    text.remove_prefix(length);
  }
  return columns;
}
