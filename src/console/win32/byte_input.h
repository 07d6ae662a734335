// Keys from a file or pipe on standard input: bytes decoded as a terminal's keys
// (key_decoder.h), so that a replay can be scripted through a pipe or a file as on any other
// OS. Bytes after an ESC are awaited like any other: a pipe or file delivers a whole
// sequence, and only its end tells a lone Esc from the start of one.
#ifndef STANDINGS_CONSOLE_WIN32_BYTE_INPUT_H_
#define STANDINGS_CONSOLE_WIN32_BYTE_INPUT_H_

#include <windows.h>

#include <chrono>
#include <deque>

#include "console/console.h"
#include "console/key.h"
#include "console/key_decoder.h"

class ByteKeyInput {
 public:
  explicit ByteKeyInput(HANDLE input);

  // The next key, waiting up to `timeoutMs` (-1: without limit; 0: only what is there
  // already) where the input is a pipe; a file has its bytes there at once. kEnd after the
  // last byte.
  ConsoleEvent next(int timeoutMs);

 private:
  // True when a read would not wait: bytes are there, or the writer has gone. Waits for
  // that until `deadline` when `timeoutMs` is not -1.
  bool readable(int timeoutMs, std::chrono::steady_clock::time_point deadline);
  void read();

  HANDLE input_;
  bool pipe_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  bool ended_ = false;
};

#endif  // STANDINGS_CONSOLE_WIN32_BYTE_INPUT_H_
