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
      : screen(output, Win32Screen::detectMode(output)), output(output), input(input) {}

  ConsoleEvent readConsoleKey();
  ConsoleEvent readPipedKey();

  Win32Screen screen;
  HANDLE output;
  HANDLE input;
  bool interactive = false;  // standard input is a console
  KeyDecoder decoder;
  std::deque<int> codes;
  bool inputEnded = false;
  SingleByteCharset bytes;
};

Console::Console(ConsoleUse use)
    : impl_(
          std::make_unique<Impl>(GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_INPUT_HANDLE))) {
  impl_->interactive = use == ConsoleUse::kReplay && isConsole(impl_->input);
}

Console::~Console() { finish(); }

bool Console::fullScreen() const { return false; }
bool Console::interactive() const { return impl_->interactive; }
ScreenSink& Console::screen() { return impl_->screen; }

const Charset& Console::charset() const {
  const Charset* shown = impl_->screen.charset();
  return shown != nullptr ? *shown : impl_->bytes;
}

Window Console::window() const {
  Window window;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(impl_->output, &info)) {
    window.rows = static_cast<size_t>(info.srWindow.Bottom - info.srWindow.Top + 1);
    window.columns = static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1);
  }
  return window;
}

void Console::showFrame(const std::vector<ScreenLine>&, Window) {}

bool Console::failed() const { return impl_->screen.failed(); }

void Console::finish() { impl_->screen.flush(); }

ConsoleEvent Console::Impl::readConsoleKey() {
  for (int failures = 0; failures < kFailedKeyReadsToGiveUp; ++failures) {
    int code = _getch();
    if (code != -1) return {ConsoleEvent::Kind::kKey, code};
  }
  return {ConsoleEvent::Kind::kEnd};
}

// Bytes after an ESC are awaited like any other: a pipe or file delivers a whole sequence,
// and only its end tells a lone Esc from the start of one.
ConsoleEvent Console::Impl::readPipedKey() {
  char bytes[256];
  while (true) {
    if (!codes.empty()) {
      int code = codes.front();
      codes.pop_front();
      return {ConsoleEvent::Kind::kKey, code};
    }
    if (inputEnded) return {ConsoleEvent::Kind::kEnd};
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

ConsoleEvent Console::nextEvent(int timeoutMs) {
  // Whole screens take the keys one at a time: no wait is ever cut short.
  if (timeoutMs == 0) return {ConsoleEvent::Kind::kTimeout};
  if (impl_->screen.failed()) return {ConsoleEvent::Kind::kEnd};
  return impl_->interactive ? impl_->readConsoleKey() : impl_->readPipedKey();
}

void guardStandardStreams() {}

std::string_view consoleHelpNote() { return {}; }
