// Turns the bytes a terminal sends into the key codes of key_codes.h, without any I/O of its
// own: the reader feeds it bytes, and tells it when no byte came within the short wait that
// separates a lone Esc from the start of an escape sequence.
//
//   ESC [ C, ESC O C    right arrow   -> kKeyPrefix, kKeyRight
//   ESC [ D, ESC O D    left arrow    -> kKeyPrefix, kKeyLeft
//   ESC, then a pause   Esc           -> kKeyEscape
//   any other ESC [ ... final byte, ESC O x, ESC x: swallowed whole
//   any other byte      itself
#ifndef STANDINGS_CONSOLE_KEY_DECODER_H_
#define STANDINGS_CONSOLE_KEY_DECODER_H_

#include <deque>

class KeyDecoder {
 public:
  // Appends to `codes` the key codes that `byte` completes.
  void feed(unsigned char byte, std::deque<int>& codes);

  // No byte came within the wait, or the input ended: a pending ESC is the Esc key, and a
  // sequence cut short is dropped.
  void pause(std::deque<int>& codes);

  // True while an escape sequence has begun: the next byte should be awaited only briefly.
  bool midSequence() const { return state_ != State::kGround; }

 private:
  enum class State { kGround, kEscape, kControlSequence, kSingleShift };
  State state_ = State::kGround;
  bool hasParameters_ = false;
};

#endif  // STANDINGS_CONSOLE_KEY_DECODER_H_
