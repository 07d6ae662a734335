// Turns the bytes a terminal sends, or a pipe or file standing in for one, into keys
// (key.h), without any I/O of its own: the reader feeds it bytes, and tells it when no byte
// came within the short wait that separates a lone Esc from the start of an escape sequence,
// or when the input ended.
//
// Escape sequences (the table kSequences):
//   ESC [ C, ESC O C                 right arrow     ESC [ D, ESC O D     left arrow
//   ESC [ A, ESC O A                 up              ESC [ B, ESC O B     down
//   ESC [ H, ESC O H, ESC [ 1 ~, ESC [ 7 ~   Home
//   ESC [ F, ESC O F, ESC [ 4 ~, ESC [ 8 ~   End
//   ESC [ 5 ~, ESC [ 6 ~             Page Up, Page Down
//   ESC [ 5 ; 2 ~, ESC [ 6 ; 2 ~     Shift+Page Up, Shift+Page Down
//   ESC [ 1 ; 5 C, ESC [ 1 ; 2 C     Ctrl+Right (Shift+Right does the same)
//   ESC [ 1 ; 5 D, ESC [ 1 ; 2 D     Ctrl+Left (Shift+Left does the same)
//   ESC [ 1 ; 5 H, ESC [ 1 ; 5 F     Ctrl+Home, Ctrl+End
//   ESC O P, ESC [ 1 1 ~             F1
//   ESC, then a pause                Esc
//   any other ESC [ ... final byte, ESC O x, ESC x: swallowed whole
//
// The pairs that the Windows console's key read gives, which scripts send through pipes (the
// table kPrefixedCodes): a prefix byte, 224 or 0, then the key's code: 77 right, 75 left,
// 71 Home, 79 End, 72 up, 80 down, 73 Page Up, 81 Page Down, 116 Ctrl+Right, 115 Ctrl+Left,
// 119 Ctrl+Home, 117 Ctrl+End. Any other code after a prefix is a key of no meaning
// (KeyName::kUnknown); another prefix takes the place of the first, and so does the key of
// an escape sequence, Esc included. The same codes without a prefix are characters: 77 is
// the letter M.
//
// Every other byte:
//   CR, LF -> Enter; DEL, BS -> Backspace; any other byte below 128 -> that character
//   bytes from 128 up that make a UTF-8 character -> that character (224 begins one only
//     before a byte from 0xA0 to 0xBF; before any other byte it is the prefix)
//   any other byte from 128 up, and a character cut short -> a key of no meaning
#ifndef STANDINGS_CONSOLE_KEY_DECODER_H_
#define STANDINGS_CONSOLE_KEY_DECODER_H_

#include <deque>
#include <string>

#include "console/key.h"

class KeyDecoder {
 public:
  // Appends to `keys` the keys that `byte` completes.
  void feed(unsigned char byte, std::deque<Key>& keys);

  // No byte came within the wait, or the input ended: a pending ESC is the Esc key, and a
  // sequence or character cut short is dropped. A prefix still waits for its code.
  void pause(std::deque<Key>& keys);

  // True while an escape sequence has begun: the next byte should be awaited only briefly.
  bool midSequence() const { return escape_ != Escape::kNone; }

 private:
  enum class Escape { kNone, kStarted, kControlSequence, kSingleShift };

  void feedEscape(unsigned char byte, std::deque<Key>& keys);
  void finishSequence(std::deque<Key>& keys);
  // A byte outside escape sequences: a prefix pair, a character.
  void takeByte(unsigned char byte, std::deque<Key>& keys);
  // The key of an escape sequence.
  void takeKey(Key key, std::deque<Key>& keys);
  void startCharacter(unsigned char lead, size_t length);
  // A UTF-8 character under way is cut short: it is a key of no meaning.
  void cutCharacter(std::deque<Key>& keys);

  Escape escape_ = Escape::kNone;
  // The sequence under way after its ESC, "[" or "O" first; only short ones name a key of
  // ours, so a long one is just marked as such.
  std::string sequence_;
  bool sequenceTooLong_ = false;

  int prefix_ = -1;  // the prefix byte that waits for its code; -1 for none

  // The UTF-8 character under way: the bytes so far, and how many it takes (0: none).
  char character_[4] = {};
  size_t characterBytes_ = 0;
  size_t characterLength_ = 0;
};

#endif  // STANDINGS_CONSOLE_KEY_DECODER_H_
