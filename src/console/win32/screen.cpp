#include "console/win32/screen.h"

#include <windows.h>

#include <algorithm>

void Win32Screen::write(std::string_view text) {
  BlockOutput::write(text);
  // A console shows each line as it comes; elsewhere a block at a time.
  if (mode_.console) flush();
}

bool Win32Screen::handOver(std::string_view bytes) {
  // WriteFile takes a 32-bit count; a screen line never comes near it, but stay correct.
  constexpr size_t kMaxWrite = size_t{1} << 30;
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min(bytes.size(), kMaxWrite));
    // A closed pipe, a full disk: give up for good.
    if (!WriteFile(handle_, bytes.data(), size, &written, nullptr)) {
      const DWORD error = GetLastError();
      readerGone_ = error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
      return false;
    }
    // A console takes a write whole, and its count is not to be trusted: under the UTF-8
    // code page older consoles report characters, not bytes, and a retry would repeat text.
    const DWORD taken = mode_.console ? size : written;
    // No progress, and no error to wait out: retrying would spin.
    if (taken == 0) return false;
    bytes.remove_prefix(taken);
  }
  return true;
}

void Win32Screen::writePending(std::string& pending) {
  if (pending.empty()) return;
  write(pending);
  pending.clear();
}

void Win32Screen::setColour(Colour colour, std::string& pending) {
  if (!mode_.console) return;
  // The attribute applies to what is written after the call, so what came before must be
  // on the console first.
  writePending(pending);
  SetConsoleTextAttribute(handle_, static_cast<WORD>(colour));
}

// Whole screens reach a console only from --at and --runs, which leave what the console
// shows alone, as on a terminal; the replay draws in a screen buffer of its own.
void Win32Screen::clear(std::string& pending) {
  if (mode_.console) writePending(pending);
}

const Charset* Win32Screen::charset() const {
  static const Utf8Charset utf8;
  static const SingleByteCharset singleByte;
  if (!mode_.console) return nullptr;
  return mode_.utf8 ? static_cast<const Charset*>(&utf8) : &singleByte;
}
