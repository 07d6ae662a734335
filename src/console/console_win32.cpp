// The console on Windows. Keys come from the console's own key read, `_getch`, when standard
// input is a console; otherwise standard input is read as bytes and decoded as a terminal's
// keys, so that a replay can be scripted through a pipe or a file as on any other OS.
// Nothing of the console's state is changed for longer than one key read (`_getch` sets the
// input mode it needs and puts the old one back), so there is nothing to give back at the
// end; the colour is left grey, as every screen ends.
#include <conio.h>
#include <windows.h>

#include <deque>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/win32_screen.h"

namespace {

// `_getch` has no error code of its own and gives -1 when the console cannot be read. One
// such result might be a passing fault; this many in a row mean the console is gone.
constexpr int kFailedKeyReadsToGiveUp = 8;

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

struct Console::Impl {
  Impl(HANDLE output, HANDLE input)
      : screen(output, Win32Screen::detectMode(output)), input(input) {}

  int readConsoleKey();
  int readPipedKey();

  Win32Screen screen;
  HANDLE input;
  bool interactive = false;  // standard input is a console
  KeyDecoder decoder;
  std::deque<int> codes;
  bool inputEnded = false;
};

Console::Console() {
  impl_ = std::make_unique<Impl>(GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_INPUT_HANDLE));
  impl_->interactive = isConsole(impl_->input);
}

Console::~Console() = default;

ScreenSink& Console::screen() { return impl_->screen; }

int Console::Impl::readConsoleKey() {
  for (int failures = 0; failures < kFailedKeyReadsToGiveUp; ++failures) {
    int code = _getch();
    if (code != -1) return code;
  }
  return kKeyEnd;
}

// Bytes after an ESC are awaited like any other: a pipe or file delivers a whole sequence,
// and only its end tells a lone Esc from the start of one.
int Console::Impl::readPipedKey() {
  char bytes[256];
  while (true) {
    if (!codes.empty()) {
      int code = codes.front();
      codes.pop_front();
      return code;
    }
    if (inputEnded) return kKeyEnd;
    DWORD count = 0;
    if (!ReadFile(input, bytes, static_cast<DWORD>(sizeof bytes), &count, nullptr) || count == 0) {
      // The end of a file, a pipe whose writer has gone, or no standard input at all.
      decoder.pause(codes);
      inputEnded = true;
      continue;
    }
    for (DWORD i = 0; i < count; ++i) {
      decoder.feed(static_cast<unsigned char>(bytes[i]), codes);
    }
  }
}

int Console::readKey() {
  if (impl_->screen.failed()) return kKeyEnd;
  return impl_->interactive ? impl_->readConsoleKey() : impl_->readPipedKey();
}
