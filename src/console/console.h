// The program's hold on its console: the screen output and the key input, set up for the
// replay when the object is made and given back as found when it is destroyed. One
// implementation per OS (console_posix.cpp, console_win32.cpp).
#ifndef STANDINGS_CONSOLE_CONSOLE_H_
#define STANDINGS_CONSOLE_CONSOLE_H_

#include <memory>

#include "console/key_codes.h"
#include "view/screen_sink.h"

class Console {
 public:
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Standard output, as the screen is written to it.
  ScreenSink& screen();

  // Waits for the next key code (key_codes.h); kKeyEnd once the input has ended or failed,
  // or the screen can no longer be written.
  int readKey();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

#endif  // STANDINGS_CONSOLE_CONSOLE_H_
