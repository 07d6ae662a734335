/*
 * Each change takes the lock, does nothing once restored_ is set, and records its flag and
 * original value only after the console accepted it. restore() takes the same lock, sets restored_
 * first, then undoes in a fixed order: the buffer switched back with the last view written to it
 * (or grey set again), then the code page, then the input mode, with typed-ahead records dropped.
 */
#include "console/win32/console_state.h"

#include "console/win32/frame_writer.h"
#include "console/win32/key_input.h"

// Holds the lock exclusively from construction to destruction, so every early return in a method
// below releases it.
class Win32ConsoleState::Held {
 public:
  explicit Held(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  ~Held() { ReleaseSRWLockExclusive(&lock_); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  SRWLOCK& lock_;
};

Win32ConsoleState::~Win32ConsoleState() {
  restore();
  // Only now: until the process ends, the main thread may still hold the handle to draw with
  // after a restore on another thread.
  if (screen_ != INVALID_HANDLE_VALUE) api_.closeScreenBuffer(screen_);
}

bool Win32ConsoleState::showUtf8() {
  Held held(lock_);
  if (restored_) return false;
  const UINT original = api_.outputCodePage();
  // Already UTF-8: true, but nothing is recorded, so restore() leaves the code page alone.
  if (original == CP_UTF8) return true;
  if (!api_.setOutputCodePage(CP_UTF8)) return false;
  originalCodePage_ = original;
  codePageChanged_ = true;
  return true;
}

bool Win32ConsoleState::readKeys() {
  Held held(lock_);
  if (restored_) return false;
  DWORD original = 0;
  if (!api_.inputMode(input_, original)) return false;
  // The new mode is derived from the original, so bits keyInputMode does not touch stay as they
  // were.
  if (!api_.setInputMode(input_, keyInputMode(original))) return false;
  originalInputMode_ = original;
  inputModeChanged_ = true;
  return true;
}

bool Win32ConsoleState::openScreen() {
  Held held(lock_);
  if (restored_) return false;
  screen_ = api_.createScreenBuffer();
  // A null handle is treated as failure too and stored as INVALID_HANDLE_VALUE, the one value the
  // destructor checks before closing.
  if (screen_ == INVALID_HANDLE_VALUE || screen_ == nullptr) {
    screen_ = INVALID_HANDLE_VALUE;
    return false;
  }
  api_.hideCursor(screen_);
  // On failure the buffer stays open until the destructor, but screenShown_ stays false, so no
  // frame is drawn to it and restore() does not switch buffers.
  if (!api_.setActiveScreenBuffer(screen_)) return false;
  screenShown_ = true;
  return true;
}

void Win32ConsoleState::colourOutput() {
  Held held(lock_);
  outputColoured_ = true;
}

Window Win32ConsoleState::window() {
  Window window;
  CONSOLE_SCREEN_BUFFER_INFO info;
  const HANDLE shown = screenShown_ ? screen_ : output_;
  if (api_.screenBufferInfo(shown, info)) {
    // The window's edges are inclusive: Top 0 and Bottom 29 give 30 rows. Sizes that are not
    // positive leave the default Window.
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (rows > 0 && columns > 0) {
      window.rows = static_cast<size_t>(rows);
      window.columns = static_cast<size_t>(columns);
    }
  }
  return window;
}

bool Win32ConsoleState::showFrame(const std::vector<ScreenLine>& frame, Window window,
                                  const CellText& text) {
  Held held(lock_);
  // True when nothing is drawn, so a frame after the restore or without a buffer of its own is not
  // a failure.
  if (restored_ || !screenShown_) return true;
  // Kept before drawing, so restore() can still write it even if this draw fails.
  lastFrame_ = frame;
  lastWindow_ = window;
  lastText_ = text;
  hasLastView_ = true;
  return drawFrame(api_, screen_, frame, window, text);
}

void Win32ConsoleState::restore() {
  Held held(lock_);
  if (restored_) return;
  // Set first, so a second call on either thread returns at once and showFrame draws nothing more.
  restored_ = true;
  if (screenShown_) {
    api_.setActiveScreenBuffer(output_);
    if (hasLastView_) {
      writeLastView(api_, output_, lastFrame_, lastWindow_, lastText_);
    }
  } else if (outputColoured_) {
    api_.setTextAttribute(output_, kGreyAttribute);
  }
  if (codePageChanged_) api_.setOutputCodePage(originalCodePage_);
  if (inputModeChanged_) {
    api_.setInputMode(input_, originalInputMode_);
    api_.flushInput(input_);
  }
}
