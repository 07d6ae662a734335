#include "console/win32/console_io.h"

#include <algorithm>
#include <chrono>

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
  // A slice short enough that what arrives is on the screen within a frame or two.
  constexpr int kSliceMs = 20;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  while (true) {
    // Keys already read would each cost a redraw that nobody can see.
    if (failed()) return {ConsoleEvent::Kind::kEnd};
    if (wakeable_ && woken_.exchange(false)) return {ConsoleEvent::Kind::kWake};
    int waitMs = timeoutMs;
    if (wakeable_) {
      const auto left =
          timeoutMs < 0
              ? kSliceMs
              : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
      waitMs = static_cast<int>(std::clamp<decltype(left)>(left, 0, kSliceMs));
    }
    const ConsoleEvent event = consoleKeys_ ? consoleKeys_->next(waitMs) : byteKeys_->next(waitMs);
    if (event.kind == ConsoleEvent::Kind::kTimeout && wakeable_ &&
        (timeoutMs < 0 || Clock::now() < deadline)) {
      continue;
    }
    // Whole screens do not depend on the window.
    if (event.kind != ConsoleEvent::Kind::kResize || fullScreen_) return event;
  }
}

std::function<void()> Win32ConsoleIo::waker() {
  wakeable_ = true;
  return [this] { woken_.store(true); };
}

void Win32ConsoleIo::finish() {
  // Written under the code page it was made for.
  screen_.flush();
  state_.restore();
}
