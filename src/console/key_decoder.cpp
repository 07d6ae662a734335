#include "console/key_decoder.h"

#include "console/key_codes.h"

namespace {

constexpr unsigned char kEsc = 27;

// The final byte of an arrow key sequence, or 0.
int arrowCode(unsigned char finalByte) {
  if (finalByte == 'C') return kKeyRight;
  if (finalByte == 'D') return kKeyLeft;
  return 0;
}

void emitArrow(unsigned char finalByte, std::deque<int>& codes) {
  if (int code = arrowCode(finalByte)) {
    codes.push_back(kKeyPrefix);
    codes.push_back(code);
  }
}

}  // namespace

void KeyDecoder::feed(unsigned char byte, std::deque<int>& codes) {
  switch (state_) {
    case State::kGround:
      if (byte == kEsc) {
        state_ = State::kEscape;
      } else {
        codes.push_back(byte);
      }
      return;

    case State::kEscape:
      if (byte == '[') {
        state_ = State::kControlSequence;
        hasParameters_ = false;
      } else if (byte == 'O') {
        state_ = State::kSingleShift;
      } else if (byte == kEsc) {
        codes.push_back(kKeyEscape);  // the first of two was a lone Esc
      } else {
        state_ = State::kGround;  // Alt with a key: not a key of ours
      }
      return;

    case State::kControlSequence:
      if (byte >= 0x20 && byte <= 0x3F) {  // parameter and intermediate bytes
        hasParameters_ = true;
        return;
      }
      state_ = State::kGround;
      if (byte >= 0x40 && byte <= 0x7E) {
        // Arrows with modifiers (ESC [ 1 ; 5 C) are other keys and are swallowed.
        if (!hasParameters_) emitArrow(byte, codes);
        return;
      }
      feed(byte, codes);  // not part of a sequence after all
      return;

    case State::kSingleShift:
      state_ = State::kGround;
      if (byte == kEsc) {
        feed(byte, codes);
      } else {
        emitArrow(byte, codes);
      }
      return;
  }
}

void KeyDecoder::pause(std::deque<int>& codes) {
  if (state_ == State::kEscape) codes.push_back(kKeyEscape);
  state_ = State::kGround;
}
