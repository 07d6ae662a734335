#include "console/win32/console_io.h"

Win32ConsoleIo::Win32ConsoleIo(Win32ConsoleApi& api, HANDLE output, HANDLE input, ConsoleUse use,
                               TextEncoding texts)
    : use_(use),
      outputConsole_(api.isConsole(output)),
      utf8_(outputConsole_ && texts == TextEncoding::kUtf8),
      cellText_(utf8_, outputConsole_ ? api.outputCodePage() : 0),
      state_(api, output, input),
      screen_(output, Win32ScreenMode{outputConsole_, utf8_}) {
  if (use == ConsoleUse::kReplay && api.isConsole(input)) {
    consoleKeys_.emplace(api, input);
  } else {
    byteKeys_.emplace(input);
  }
}

Win32ConsoleIo::~Win32ConsoleIo() { finish(); }

void Win32ConsoleIo::start() {
  // Before anything is written: the console converts each write by the code page in force.
  if (utf8_) state_.showUtf8();
  // Its input records come in any mode; the mode adds size changes and takes away the echo.
  if (consoleKeys_) state_.readKeys();
  if (outputConsole_) {
    state_.colourOutput();
    fullScreen_ = use_ == ConsoleUse::kReplay && state_.openScreen();
  }
}

const Charset& Win32ConsoleIo::charset() const {
  if (utf8_) return utf8Charset_;
  return byteCharset_;
}

Window Win32ConsoleIo::window() const { return state_.window(); }

void Win32ConsoleIo::showFrame(const std::vector<ScreenLine>& frame, Window window) {
  if (frameFailed_) return;
  if (!state_.showFrame(frame, window, cellText_)) frameFailed_ = true;
}

ConsoleEvent Win32ConsoleIo::nextEvent(int timeoutMs) {
  while (true) {
    // Keys already read would each cost a redraw that nobody can see.
    if (failed()) return {ConsoleEvent::Kind::kEnd};
    const ConsoleEvent event =
        consoleKeys_ ? consoleKeys_->next(timeoutMs) : byteKeys_->next(timeoutMs);
    // Whole screens do not depend on the window.
    if (event.kind != ConsoleEvent::Kind::kResize || fullScreen_) return event;
  }
}

void Win32ConsoleIo::finish() {
  // Written under the code page it was made for.
  screen_.flush();
  state_.restore();
}
