// The console on POSIX terminals.
//
// The keys come from standard input, or from the terminal opened apart when standard input
// carries the contest. That input, when it is a terminal, is put in raw mode and its keys
// decoded (key_decoder.h), a lone Esc told from a key's sequence by a short wait; from a pipe
// or file its bytes are decoded alike, an ESC told by the next byte or the end. Standard output,
// when it is a terminal that can move its cursor, shows the full-screen view in the
// alternate screen; otherwise whole screens go to it (screen.h). Giving the terminal back on
// every way out, and the signals, are terminal.h's; there is one terminal, so one of these
// at a time.
#ifndef STANDINGS_CONSOLE_POSIX_CONSOLE_IO_H_
#define STANDINGS_CONSOLE_POSIX_CONSOLE_IO_H_

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "console/console.h"
#include "console/key.h"
#include "console/key_decoder.h"
#include "console/posix/locale_charset.h"
#include "console/posix/screen.h"

class PosixConsoleIo : public ConsoleIo {
 public:
  // Sets the keys' input (`keys`, standard input by default; -1: there are none, as from a
  // pipe that has ended) and standard output up for `use`. With `ownsKeys` the descriptor is
  // closed at the end.
  explicit PosixConsoleIo(ConsoleUse use, int keys = 0, bool ownsKeys = false);
  ~PosixConsoleIo() override;
  PosixConsoleIo(const PosixConsoleIo&) = delete;
  PosixConsoleIo& operator=(const PosixConsoleIo&) = delete;

  bool fullScreen() const override { return fullScreen_; }
  bool interactive() const override { return keysFromTerminal_; }
  ScreenSink& screen() override { return screen_; }
  const Charset& charset() const override { return charset_; }
  Window window() const override;
  void showFrame(const std::vector<ScreenLine>& frame, Window window) override;
  ConsoleEvent nextEvent(int timeoutMs) override;
  std::function<void()> waker() override;
  bool failed() const override { return outputFailed_ || screen_.failed(); }
  std::string failure() const override;
  bool readerWentAway() const override;
  void finish() override;

 private:
  bool handleSignals();

  const int keyFd_;
  const bool ownsKeys_;
  void enterFullScreen();
  ConsoleEvent readInput(int timeoutMs);

  LocaleCharset charset_;
  bool outputTerminal_ = false;
  bool colours_ = false;
  PosixScreen screen_;
  bool fullScreen_ = false;
  bool keysFromTerminal_ = false;  // standard input is a terminal in raw mode
  bool handlers_ = false;
  bool outputFailed_ = false;
  int frameError_ = 0;  // the errno of a frame that could not be written
  int escapeWait_ = 0;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  int64_t lastByteMs_ = 0;  // when the last byte of input came, for the Esc wait
  bool inputEnded_ = false;
  bool resized_ = false;  // the window changed its size, not yet told
  // The waker's pipe, made when the waker is first asked for; the flag keeps one byte in it.
  int wakePipe_[2] = {-1, -1};
  std::atomic<bool> woken_{false};
};

#endif  // STANDINGS_CONSOLE_POSIX_CONSOLE_IO_H_
