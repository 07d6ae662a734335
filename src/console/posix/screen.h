// Whole screens on a POSIX file descriptor. To a file or pipe only the screen's characters
// are written; to a terminal that is not in the full-screen view (a dumb terminal, or a
// single screen), colours travel as ANSI sequences inside the text and run log texts are
// shown by the locale's printable rule. The terminal is never cleared.
//
// The output is handed over in large blocks, a screen or 64 KiB at a time, whichever comes
// first: nothing can tell where the writes of a file or pipe fall, and a write per line
// would cost a system call for every team.
#ifndef STANDINGS_CONSOLE_POSIX_SCREEN_H_
#define STANDINGS_CONSOLE_POSIX_SCREEN_H_

#include <string>
#include <string_view>

#include "view/screen_sink.h"

struct PosixScreenMode {
  bool colours = false;              // colour sequences (a terminal without NO_COLOR)
  const Charset* charset = nullptr;  // how run log texts are shown; null: byte for byte
};

class PosixScreen : public ScreenSink {
 public:
  static constexpr size_t kBlockBytes = size_t{64} << 10;

  PosixScreen(int fd, PosixScreenMode mode) : fd_(fd), mode_(mode) {}

  void write(std::string_view text) override;
  void flush() override;
  void setColour(Colour colour, std::string& pending) override;
  void clear(std::string&) override {}
  bool showsColours() const override { return mode_.colours; }
  const Charset* charset() const override { return mode_.charset; }
  bool failed() const override { return failed_; }

 private:
  void writeOut(std::string_view bytes);

  int fd_;
  PosixScreenMode mode_;
  std::string held_;
  bool failed_ = false;
};

// Writes all of `bytes` to `fd`: a write cut short by a signal goes on, and a descriptor that
// someone made non-blocking is waited for, up to `waitMs` at a time (-1: without limit).
// False when the output cannot take them (a closed pipe, a full disk, a hung-up terminal).
// Async-signal-safe.
bool writeAll(int fd, std::string_view bytes, int waitMs = -1);

#endif  // STANDINGS_CONSOLE_POSIX_SCREEN_H_
