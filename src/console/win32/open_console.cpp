// The console on Windows: the program's console (win32_console_io.h) over the system's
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

}  // namespace

struct Console::Impl {
  Impl(ConsoleUse use, const std::function<TextEncoding()>& texts)
      : io(systemConsole(), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_INPUT_HANDLE), use,
           systemConsole().isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) ? texts()
                                                                      : TextEncoding::kOther) {}
  Win32ConsoleIo io;
};

Console::Console(ConsoleUse use, const std::function<TextEncoding()>& texts)
    : impl_(std::make_unique<Impl>(use, texts)) {
  // Before the first change to the console.
  restoreOnControl(&impl_->io);
  impl_->io.start();
}

Console::~Console() {
  finish();
  restoreOnControl(nullptr);
}

bool Console::fullScreen() const { return impl_->io.fullScreen(); }
bool Console::interactive() const { return impl_->io.interactive(); }
ScreenSink& Console::screen() { return impl_->io.screen(); }
const Charset& Console::charset() const { return impl_->io.charset(); }
Window Console::window() const { return impl_->io.window(); }
void Console::showFrame(const std::vector<ScreenLine>& frame, Window window) {
  impl_->io.showFrame(frame, window);
}
ConsoleEvent Console::nextEvent(int timeoutMs) { return impl_->io.nextEvent(timeoutMs); }
bool Console::failed() const { return impl_->io.failed(); }
void Console::finish() { impl_->io.finish(); }

void guardStandardStreams() {}

std::string_view consoleHelpNote() {
  return "In a console window the view fills the window, in a screen buffer of its own; at\n"
         "the end, Ctrl+C included, the console is given back as found, with the last view\n"
         "left above the prompt. Names in UTF-8 show as they are, whatever the console's\n"
         "code page: it is UTF-8 while the program runs.\n";
}
