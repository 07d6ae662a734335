// Turns the bytes a terminal sends into the key codes of key_codes.h, without any I/O of its
// own: the reader feeds it bytes, and tells it when no byte came within the short wait that
// separates a lone Esc from the start of an escape sequence.
//
//   ESC [ C, ESC O C                 right arrow     ESC [ D, ESC O D     left arrow
//   ESC [ A, ESC O A                 up              ESC [ B, ESC O B     down
//   ESC [ H, ESC O H, ESC [ 1 ~, ESC [ 7 ~   Home
//   ESC [ F, ESC O F, ESC [ 4 ~, ESC [ 8 ~   End
//   ESC [ 5 ~, ESC [ 6 ~             Page Up, Page Down
//   ESC [ 1 ; 5 C, ESC [ 1 ; 2 C     Ctrl+Right (Shift+Right does the same)
//   ESC [ 1 ; 5 D, ESC [ 1 ; 2 D     Ctrl+Left (Shift+Left does the same)
//   ESC [ 1 ; 5 H, ESC [ 1 ; 5 F     Ctrl+Home, Ctrl+End
//        each of these             -> kKeyPrefix, the key's code
//   ESC, then a pause                Esc -> kKeyEscape
//   any other ESC [ ... final byte, ESC O x, ESC x: swallowed whole
//   any other byte                   itself
#ifndef STANDINGS_CONSOLE_KEY_DECODER_H_
#define STANDINGS_CONSOLE_KEY_DECODER_H_

#include <deque>
#include <string>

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
  void finishControlSequence(unsigned char finalByte, std::deque<int>& codes);

  State state_ = State::kGround;
  // The parameter and intermediate bytes of the sequence under way; only short ones name a
  // key of ours, so a long one is just marked as such.
  std::string parameters_;
  bool parametersTooLong_ = false;
};

#endif  // STANDINGS_CONSOLE_KEY_DECODER_H_
