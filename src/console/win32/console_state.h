// What the program changes in its console, and the way back. Each change is recorded as it
// is made, and restore() gives back exactly what was changed, once, however the program
// ends: the normal end, or the console's Ctrl+C, Ctrl+Break or closing of the window, which
// the system reports on a thread of its own. A lock keeps the two threads from drawing and
// restoring at once; after the restore nothing more is drawn.
//
// The way back: the buffer the program was started in active again, with the last frame
// written at its cursor and the colour grey (the console keeps neither screen buffer's
// contents for the other); the output code page as found; the input mode as found, with keys
// typed ahead dropped so that none meant for the program reaches the shell.
#ifndef STANDINGS_CONSOLE_WIN32_CONSOLE_STATE_H_
#define STANDINGS_CONSOLE_WIN32_CONSOLE_STATE_H_

#include <windows.h>

#include <vector>

#include "console/win32/cells.h"
#include "console/win32/console_api.h"
#include "text/frame.h"

class Win32ConsoleState {
 public:
  // `output` and `input` are the console handles the program was given.
  Win32ConsoleState(Win32ConsoleApi& api, HANDLE output, HANDLE input)
      : api_(api), output_(output), input_(input) {}
  ~Win32ConsoleState();
  Win32ConsoleState(const Win32ConsoleState&) = delete;
  Win32ConsoleState& operator=(const Win32ConsoleState&) = delete;

  // Each makes one change; false when the console would not take it (nothing to give back).
  bool showUtf8();    // the output code page UTF-8
  bool readKeys();    // the input mode for keys one at a time (keyInputMode)
  bool openScreen();  // a screen buffer of the program's own, shown, without a cursor
  // Whole screens are written in colours to the output: grey in force again at the end.
  void colourOutput();

  // The size of the window over the screen buffer shown; 24 x 80 when the console does not
  // say.
  Window window();

  // Draws a frame in the program's screen buffer and keeps it as the last view. False when
  // the console could not take it.
  bool showFrame(const std::vector<ScreenLine>& frame, Window window, const CellText& text);

  // Gives back everything changed. Safe to call from any thread, and again.
  void restore();

 private:
  class Held;  // the lock, held for the scope

  Win32ConsoleApi& api_;
  const HANDLE output_;
  const HANDLE input_;
  SRWLOCK lock_ = SRWLOCK_INIT;
  bool restored_ = false;

  bool codePageChanged_ = false;
  UINT originalCodePage_ = 0;
  bool inputModeChanged_ = false;
  DWORD originalInputMode_ = 0;
  HANDLE screen_ = INVALID_HANDLE_VALUE;  // the program's own buffer, once opened
  bool screenShown_ = false;
  bool outputColoured_ = false;

  // The last frame, for the buffer the program was started in.
  std::vector<ScreenLine> lastFrame_;
  Window lastWindow_;
  CellText lastText_{false, 0};
  bool hasLastView_ = false;
};

#endif  // STANDINGS_CONSOLE_WIN32_CONSOLE_STATE_H_
