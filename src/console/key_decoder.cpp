#include "console/key_decoder.h"

#include "console/key_codes.h"

namespace {

constexpr unsigned char kEsc = 27;
constexpr size_t kLongestParameters = 8;

// The key of a sequence that ends in a letter, without parameters (ESC [ C) or after
// ESC O: 0 when it is none of ours.
int letterKey(unsigned char finalByte) {
  switch (finalByte) {
    case 'A':
      return kKeyUp;
    case 'B':
      return kKeyDown;
    case 'C':
      return kKeyRight;
    case 'D':
      return kKeyLeft;
    case 'H':
      return kKeyHome;
    case 'F':
      return kKeyEnd;
    default:
      return 0;
  }
}

// The key of ESC [ parameters final, or 0.
int parameterKey(const std::string& parameters, unsigned char finalByte) {
  if (finalByte == '~') {
    if (parameters == "1" || parameters == "7") return kKeyHome;
    if (parameters == "4" || parameters == "8") return kKeyEnd;
    if (parameters == "5") return kKeyPageUp;
    if (parameters == "6") return kKeyPageDown;
    return 0;
  }
  // Some desktops keep Ctrl with the arrows for themselves; Shift does the same here.
  const bool control = parameters == "1;5";
  if (control || parameters == "1;2") {
    if (finalByte == 'C') return kKeyCtrlRight;
    if (finalByte == 'D') return kKeyCtrlLeft;
  }
  if (control) {
    if (finalByte == 'H') return kKeyCtrlHome;
    if (finalByte == 'F') return kKeyCtrlEnd;
  }
  return 0;
}

void emitKey(int key, std::deque<int>& codes) {
  if (key == 0) return;
  codes.push_back(kKeyPrefix);
  codes.push_back(key);
}

}  // namespace

void KeyDecoder::finishControlSequence(unsigned char finalByte, std::deque<int>& codes) {
  if (parametersTooLong_) return;
  emitKey(parameters_.empty() ? letterKey(finalByte) : parameterKey(parameters_, finalByte), codes);
}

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
        parameters_.clear();
        parametersTooLong_ = false;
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
        if (parameters_.size() < kLongestParameters) {
          parameters_.push_back(static_cast<char>(byte));
        } else {
          parametersTooLong_ = true;
        }
        return;
      }
      state_ = State::kGround;
      if (byte >= 0x40 && byte <= 0x7E) {
        finishControlSequence(byte, codes);
        return;
      }
      feed(byte, codes);  // not part of a sequence after all
      return;

    case State::kSingleShift:
      state_ = State::kGround;
      if (byte == kEsc) {
        feed(byte, codes);
      } else {
        emitKey(letterKey(byte), codes);
      }
      return;
  }
}

void KeyDecoder::pause(std::deque<int>& codes) {
  if (state_ == State::kEscape) codes.push_back(kKeyEscape);
  state_ = State::kGround;
}
