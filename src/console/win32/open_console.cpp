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
// The console's own input, whatever standard input is; INVALID_HANDLE_VALUE without one.
HANDLE consoleInput() {
  return CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

class ProcessConsole : public Win32ConsoleIo {
 public:
  ProcessConsole(ConsoleUse use, const std::function<TextEncoding()>& texts, HANDLE keys,
                 bool ownsKeys)
      : Win32ConsoleIo(
            systemConsole(), GetStdHandle(STD_OUTPUT_HANDLE), keys, use,
            systemConsole().isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) ? texts()
                                                                       : TextEncoding::kOther),
        keys_(keys),
        ownsKeys_(ownsKeys) {
    // Before the first change to the console.
    restoreOnControl(this);
    start();
  }
  ~ProcessConsole() override {
    finish();
    restoreOnControl(nullptr);
    if (ownsKeys_ && keys_ != INVALID_HANDLE_VALUE) CloseHandle(keys_);
  }
  ProcessConsole(const ProcessConsole&) = delete;
  ProcessConsole& operator=(const ProcessConsole&) = delete;

 private:
  const HANDLE keys_;
  const bool ownsKeys_;
};

}  // namespace

std::unique_ptr<ConsoleIo> openConsole(ConsoleUse use, const std::function<TextEncoding()>& texts,
                                       KeyInput keys) {
  if (keys == KeyInput::kStandardInput) {
    return std::make_unique<ProcessConsole>(use, texts, GetStdHandle(STD_INPUT_HANDLE), false);
  }
  return std::make_unique<ProcessConsole>(use, texts, consoleInput(), true);
}

void guardStandardStreams() {}

std::string_view consoleHelpNote() {
  return "In a console window the view fills the window, in a screen buffer of its own; at\n"
         "the end, Ctrl+C included, the console is given back as found, with the last view\n"
         "left above the prompt. Names in UTF-8 show as they are, whatever the console's\n"
         "code page: it is UTF-8 while the program runs.\n";
}
