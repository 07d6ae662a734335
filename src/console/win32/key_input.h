// Keys from a console's input: its input records read as they come, each key decoded into
// a Key (key.h); the keys without a character by the table kVirtualKeys:
//
//   right, left          Right, Left; with Ctrl, or with Shift (a terminal cannot always
//                        pass Ctrl with an arrow on), Ctrl+Right, Ctrl+Left
//   Home, End            Home, End, with Shift too; with Ctrl, Ctrl+Home, Ctrl+End
//   up, down             Up, Down, with Shift too
//   Page Up, Page Down   Page Up, Page Down; with Shift, Shift+Page Up, Shift+Page Down
//   F1                   F1
//
// With Alt, or with a modifier the table gives no key for, they give nothing. Esc is Esc,
// with or without its character. A key that types a character is that character
// (characterKey: Enter, Backspace and Esc by name), a character beyond U+FFFF from the two
// halves the console gives it in; a half without its other is a key of no meaning.
// Releases, lone modifier keys, other keys without a character and keys held with Alt (but
// AltGr, which types characters) give nothing, as a terminal swallows their sequences. A
// change of the buffer's size, which the console reports with window input on, is a resize.
#ifndef STANDINGS_CONSOLE_WIN32_KEY_INPUT_H_
#define STANDINGS_CONSOLE_WIN32_KEY_INPUT_H_

#include <windows.h>

#include <deque>

#include "console/console.h"
#include "console/key.h"
#include "console/win32/console_api.h"

class ConsoleKeyDecoder {
 public:
  // Appends the keys of one key event; a key held down comes as many times as it repeated.
  void feed(const KEY_EVENT_RECORD& key, std::deque<Key>& keys);

 private:
  // The first half of a character beyond U+FFFF, waiting for the second; 0 for none.
  wchar_t highSurrogate_ = 0;
};

// The input mode for reading keys one at a time: no line editing or echo, Ctrl+C still a
// signal, window size changes reported, no mouse events, no terminal sequences for keys.
DWORD keyInputMode(DWORD original);

class ConsoleKeyInput {
 public:
  ConsoleKeyInput(Win32ConsoleApi& api, HANDLE input) : api_(api), input_(input) {}

  // The next key or resize, waiting up to `timeoutMs` (-1: without limit; 0: only what is
  // there already); kEnd when the console cannot be read.
  ConsoleEvent next(int timeoutMs);

 private:
  // Reads what records there are, waiting up to `timeoutMs`; false when the time passed.
  bool read(DWORD timeoutMs);

  Win32ConsoleApi& api_;
  HANDLE input_;
  ConsoleKeyDecoder decoder_;
  std::deque<Key> keys_;
  bool resized_ = false;
  bool failed_ = false;
};

#endif  // STANDINGS_CONSOLE_WIN32_KEY_INPUT_H_
