// The console on Windows as the replay uses it, over the console calls of console_api.h, so
// that a test can run it on a fake console.
//
// Standard output a console: the replay is a full-screen view, frames drawn in a screen
// buffer of the program's own (frame_writer.h). Standard input a console: keys are its
// input records (key_input.h); otherwise its bytes, decoded as a terminal's keys
// (byte_input.h). Run log texts that are UTF-8 throughout, and more than ASCII, are shown
// under the UTF-8 output code page and measured in display columns; otherwise the code page
// is left as found and they are shown byte for byte, a byte a column. Everything changed is
// given back on every way out (console_state.h). With output to a file or pipe, whole
// screens go there as on any other OS, lines ending in CR LF.
#ifndef STANDINGS_CONSOLE_WIN32_CONSOLE_IO_H_
#define STANDINGS_CONSOLE_WIN32_CONSOLE_IO_H_

#include <windows.h>

#include <atomic>
#include <optional>
#include <vector>

#include "console/console.h"
#include "console/win32/byte_input.h"
#include "console/win32/cells.h"
#include "console/win32/console_api.h"
#include "console/win32/console_state.h"
#include "console/win32/key_input.h"
#include "console/win32/screen.h"
#include "text/charset.h"
#include "text/text_encoding.h"

class Win32ConsoleIo : public ConsoleIo {
 public:
  // Looks at the handles; changes nothing until start().
  Win32ConsoleIo(Win32ConsoleApi& api, HANDLE output, HANDLE input, ConsoleUse use,
                 TextEncoding texts);
  ~Win32ConsoleIo() override;
  Win32ConsoleIo(const Win32ConsoleIo&) = delete;
  Win32ConsoleIo& operator=(const Win32ConsoleIo&) = delete;

  // Sets the console up for the replay: the code page, the key input, the screen buffer.
  void start();

  bool fullScreen() const override { return fullScreen_; }
  bool interactive() const override { return consoleKeys_.has_value(); }
  ScreenSink& screen() override { return screen_; }
  const Charset& charset() const override;
  Window window() const override;
  void showFrame(const std::vector<ScreenLine>& frame, Window window) override;
  ConsoleEvent nextEvent(int timeoutMs) override;
  std::function<void()> waker() override;
  bool failed() const override { return frameFailed_ || screen_.failed(); }
  bool readerWentAway() const override { return !frameFailed_ && screen_.readerWentAway(); }
  // Writes out what is held back, then gives the console back as found.
  void finish() override;
  // Gives the console back at once, from any thread: the process is about to end.
  void restoreNow() { state_.restore(); }

 private:
  const ConsoleUse use_;
  const bool outputConsole_;
  const bool utf8_;  // the texts are shown as UTF-8
  const CellText cellText_;
  mutable Win32ConsoleState state_;
  Win32Screen screen_;
  std::optional<ConsoleKeyInput> consoleKeys_;
  std::optional<ByteKeyInput> byteKeys_;
  bool fullScreen_ = false;
  bool frameFailed_ = false;
  // Once a waker is handed out, waits are cut into short slices, between which the flag is
  // looked at: the console's input and a pipe's cannot be waited on together with an event
  // through the calls the fakes of the tests stand in for.
  bool wakeable_ = false;
  std::atomic<bool> woken_{false};
  Utf8Charset utf8Charset_;
  SingleByteCharset byteCharset_;
};

#endif  // STANDINGS_CONSOLE_WIN32_CONSOLE_IO_H_
