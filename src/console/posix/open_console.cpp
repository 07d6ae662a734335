// The console of a POSIX process: its terminal, or the files and pipes in its place.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "console/console.h"
#include "console/posix/console_io.h"

std::unique_ptr<ConsoleIo> openConsole(ConsoleUse use, const std::function<TextEncoding()>&,
                                       KeyInput keys) {
  if (keys == KeyInput::kStandardInput) return std::make_unique<PosixConsoleIo>(use);
  // The terminal of the session, whatever standard input is; -1 when there is none.
  const int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  return std::make_unique<PosixConsoleIo>(use, terminal, true);
}

void guardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor: this one. Read-only, so that it behaves as
    // the closed descriptor did: reading ends at once, writing fails.
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

std::string_view consoleHelpNote() {
  return "On a terminal the view fills the window, in the terminal's alternate screen; the\n"
         "last view stays on the normal screen at the end. Names other than ASCII need a\n"
         "UTF-8 locale (LANG=C.UTF-8, say); elsewhere they show as '?'. ESCDELAY sets how\n"
         "many milliseconds a lone Esc waits for the rest of a key's sequence (100).\n";
}
