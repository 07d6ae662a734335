// Keys from a console's input: its input records read as they come, turned into the key
// codes of key_codes.h, the pairs that the console's own key read (_getch) gives:
//
//   right, left, Home, End      224 and 77, 75, 71, 79 (0 first from the numeric keypad)
//   up, down, Page Up, Page Down  224 and 72, 80, 73, 81
//   Ctrl with right, left, Home, End  224 and 116, 115, 119, 117; Shift with right or
//                               left counts as Ctrl, as on a terminal
//   Esc                         27
//   a key that types an ASCII character: the character (M, K, Space, +, -, ...)
//   a key that types any other character: 127, which means nothing but, like any key,
//                               stops play (its low byte could read as a letter of ours)
//
// Releases, lone modifier keys, other keys without a character and keys held with Alt give
// nothing, as a terminal swallows their sequences. A change of the buffer's size, which the
// console reports with window input on, is a resize.
#ifndef STANDINGS_CONSOLE_WIN32_KEY_INPUT_H_
#define STANDINGS_CONSOLE_WIN32_KEY_INPUT_H_

#include <windows.h>

#include <deque>

#include "console/console.h"
#include "console/win32/console_api.h"

// Appends the codes of one key event; a key held down comes as many times as it repeated.
void appendKeyCodes(const KEY_EVENT_RECORD& key, std::deque<int>& codes);

// The input mode for reading keys one at a time: no line editing or echo, Ctrl+C still a
// signal, window size changes reported, no mouse events, no terminal sequences for keys.
DWORD keyInputMode(DWORD original);

class ConsoleKeyInput {
 public:
  ConsoleKeyInput(Win32ConsoleApi& api, HANDLE input) : api_(api), input_(input) {}

  // The next key code or resize, waiting up to `timeoutMs` (-1: without limit; 0: only
  // what is there already); kEnd when the console cannot be read.
  ConsoleEvent next(int timeoutMs);

 private:
  // Reads what records there are, waiting up to `timeoutMs`; false when the time passed.
  bool read(DWORD timeoutMs);

  Win32ConsoleApi& api_;
  HANDLE input_;
  std::deque<int> codes_;
  bool resized_ = false;
  bool failed_ = false;
};

#endif  // STANDINGS_CONSOLE_WIN32_KEY_INPUT_H_
