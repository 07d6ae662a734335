// The console of a Windows process: the program's console (console_io.h) over the system's
// console calls, given back as found on every way out, Ctrl+C, Ctrl+Break and the closing
// of the console window included.
#include <windows.h>

#include "console/console.h"
#include "console/win32/console_api.h"
#include "console/win32/console_io.h"

namespace {

// The console reports Ctrl+C, Ctrl+Break and the closing of its window on a thread of its
// own. The lock keeps the console object alive while that thread uses it.
SRWLOCK controlLock = SRWLOCK_INIT;
Win32ConsoleIo* restoredOnControl = nullptr;

BOOL WINAPI onControl(DWORD) {
  AcquireSRWLockExclusive(&controlLock);
  if (restoredOnControl != nullptr) restoredOnControl->restoreNow();
  ReleaseSRWLockExclusive(&controlLock);
  // Not handled: the system's own handler ends the process, as it would have.
  return FALSE;
}

void restoreOnControl(Win32ConsoleIo* io) {
  static const bool installed = SetConsoleCtrlHandler(onControl, TRUE) != 0;
  (void)installed;
  AcquireSRWLockExclusive(&controlLock);
  restoredOnControl = io;
  ReleaseSRWLockExclusive(&controlLock);
}

// The process's own console, known to the control handler for as long as it lives.
class ProcessConsole : public Win32ConsoleIo {
 public:
  ProcessConsole(ConsoleUse use, const std::function<TextEncoding()>& texts)
      : Win32ConsoleIo(
            systemConsole(), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_INPUT_HANDLE), use,
            systemConsole().isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) ? texts()
                                                                       : TextEncoding::kOther) {
    // Before the first change to the console.
    restoreOnControl(this);
    start();
  }
  ~ProcessConsole() override {
    finish();
    restoreOnControl(nullptr);
  }
  ProcessConsole(const ProcessConsole&) = delete;
  ProcessConsole& operator=(const ProcessConsole&) = delete;
};

}  // namespace

std::unique_ptr<ConsoleIo> openConsole(ConsoleUse use, const std::function<TextEncoding()>& texts) {
  return std::make_unique<ProcessConsole>(use, texts);
}

void guardStandardStreams() {}

std::string_view consoleHelpNote() {
  return "In a console window the view fills the window, in a screen buffer of its own; at\n"
         "the end, Ctrl+C included, the console is given back as found, with the last view\n"
         "left above the prompt. Names in UTF-8 show as they are, whatever the console's\n"
         "code page: it is UTF-8 while the program runs.\n";
}
