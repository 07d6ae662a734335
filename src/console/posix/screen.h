// Whole screens on a POSIX file descriptor, in blocks (block_output.h). To a file or pipe
// only the screen's characters are written; to a terminal that is not in the full-screen
// view (a dumb terminal, or a single screen), colours travel as ANSI sequences inside the
// text and run log texts are shown by the locale's printable rule. The terminal is never
// cleared.
#ifndef STANDINGS_CONSOLE_POSIX_SCREEN_H_
#define STANDINGS_CONSOLE_POSIX_SCREEN_H_

#include <string>
#include <string_view>

#include "console/block_output.h"

struct PosixScreenMode {
  bool colours = false;              // colour sequences (a terminal without NO_COLOR)
  const Charset* charset = nullptr;  // how run log texts are shown; null: byte for byte
};

class PosixScreen : public BlockOutput {
 public:
  PosixScreen(int fd, PosixScreenMode mode)
      : BlockOutput(LineEnds::kAsWritten), fd_(fd), mode_(mode) {}

  void setColour(Colour colour, std::string& pending) override;
  void clear(std::string&) override {}
  bool showsColours() const override { return mode_.colours; }
  const Charset* charset() const override { return mode_.charset; }

 protected:
  bool handOver(std::string_view bytes) override;

 public:
  int error() const { return error_; }  // the errno of the write that failed

 private:
  int fd_;
  int error_ = 0;
  PosixScreenMode mode_;
};

// Writes all of `bytes` to `fd`: a write cut short by a signal goes on, and a descriptor that
// someone made non-blocking is waited for, up to `waitMs` at a time (-1: without limit).
// False when the output cannot take them (a closed pipe, a full disk, a hung-up terminal).
// Async-signal-safe.
bool writeAll(int fd, std::string_view bytes, int waitMs = -1);

#endif  // STANDINGS_CONSOLE_POSIX_SCREEN_H_
