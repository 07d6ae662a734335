// The screen on a POSIX file descriptor. On a terminal, colours and clearing travel as ANSI
// sequences inside the text, run log texts have their control bytes masked, and a UTF-8
// locale measures names in display columns; to a file or pipe only the screen's characters
// are written.
//
// The terminal protocol, all of it:
//   ESC [ 9 1 m   bright red        ESC [ 9 2 m   bright green
//   ESC [ 9 3 m   bright yellow     ESC [ 0 m     normal colour (grey)
//   ESC [ H  ESC [ 2 J  ESC [ 3 J   home, clear the screen, clear the scrollback
#ifndef STANDINGS_CONSOLE_POSIX_SCREEN_H_
#define STANDINGS_CONSOLE_POSIX_SCREEN_H_

#include <string>
#include <string_view>

#include "view/screen_sink.h"

struct PosixScreenMode {
  bool terminal = false;  // clear, mask control bytes
  bool colours = false;   // colour sequences (a terminal without NO_COLOR)
  bool utf8 = false;      // names measured in columns of the C library's current locale
};

class PosixScreen : public ScreenSink {
 public:
  // `interrupted` is called when a write is interrupted by a signal, before it is retried.
  PosixScreen(int fd, PosixScreenMode mode, void (*interrupted)() = nullptr)
      : fd_(fd), mode_(mode), interrupted_(interrupted) {}

  // How standard output should be treated, from isatty, NO_COLOR and the locale's
  // character set (the locale must have been set from the environment).
  static PosixScreenMode detectMode(int fd);

  void write(std::string_view text) override;
  void setColour(Colour colour, std::string& pending) override;
  void clear(std::string& pending) override;
  bool showsColours() const override { return mode_.colours; }
  bool masksControls() const override { return mode_.terminal; }
  size_t columns(std::string_view text) const override;
  bool failed() const override { return failed_; }

 private:
  int fd_;
  PosixScreenMode mode_;
  void (*interrupted_)();
  bool failed_ = false;
};

#endif  // STANDINGS_CONSOLE_POSIX_SCREEN_H_
