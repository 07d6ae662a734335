#include "console/key_decoder.h"

#include <string_view>

#include "text/utf8_columns.h"

namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kPrefix = 224;
constexpr unsigned char kPadPrefix = 0;  // the numeric keypad's, with Num Lock off
// "[" and the parameter bytes of the longest sequence kept whole.
constexpr size_t kLongestSequence = 9;

struct Sequence {
  std::string_view afterEscape;
  KeyName name;
};

// Some desktops keep Ctrl with the arrows for themselves; Shift does the same here.
constexpr Sequence kSequences[] = {
    {"[C", KeyName::kRight},
    {"OC", KeyName::kRight},
    {"[D", KeyName::kLeft},
    {"OD", KeyName::kLeft},
    {"[A", KeyName::kUp},
    {"OA", KeyName::kUp},
    {"[B", KeyName::kDown},
    {"OB", KeyName::kDown},
    {"[H", KeyName::kHome},
    {"OH", KeyName::kHome},
    {"[1~", KeyName::kHome},
    {"[7~", KeyName::kHome},
    {"[F", KeyName::kEnd},
    {"OF", KeyName::kEnd},
    {"[4~", KeyName::kEnd},
    {"[8~", KeyName::kEnd},
    {"[5~", KeyName::kPageUp},
    {"[6~", KeyName::kPageDown},
    {"[5;2~", KeyName::kShiftPageUp},
    {"[6;2~", KeyName::kShiftPageDown},
    {"[1;5C", KeyName::kCtrlRight},
    {"[1;2C", KeyName::kCtrlRight},
    {"[1;5D", KeyName::kCtrlLeft},
    {"[1;2D", KeyName::kCtrlLeft},
    {"[1;5H", KeyName::kCtrlHome},
    {"[1;5F", KeyName::kCtrlEnd},
    {"OP", KeyName::kF1},
    {"[11~", KeyName::kF1},
};

struct PrefixedCode {
  unsigned char code;
  KeyName name;
};

constexpr PrefixedCode kPrefixedCodes[] = {
    {77, KeyName::kRight},     {75, KeyName::kLeft},      {71, KeyName::kHome},
    {79, KeyName::kEnd},       {72, KeyName::kUp},        {80, KeyName::kDown},
    {73, KeyName::kPageUp},    {81, KeyName::kPageDown},  {116, KeyName::kCtrlRight},
    {115, KeyName::kCtrlLeft}, {119, KeyName::kCtrlHome}, {117, KeyName::kCtrlEnd},
};

bool isPrefix(unsigned char byte) { return byte == kPrefix || byte == kPadPrefix; }

Key prefixedKey(unsigned char code) {
  for (const PrefixedCode& prefixed : kPrefixedCodes) {
    if (prefixed.code == code) return Key::named(prefixed.name);
  }
  return Key::named(KeyName::kUnknown);
}

// The bytes of the UTF-8 character that `lead` begins; 0 when it begins none. (224 goes the
// way of the prefix first.)
size_t utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void KeyDecoder::feed(unsigned char byte, std::deque<Key>& keys) {
  if (escape_ != Escape::kNone) {
    feedEscape(byte, keys);
  } else if (byte == kEsc) {
    escape_ = Escape::kStarted;
    cutCharacter(keys);  // no character holds an ESC
  } else {
    takeByte(byte, keys);
  }
}

void KeyDecoder::feedEscape(unsigned char byte, std::deque<Key>& keys) {
  switch (escape_) {
    case Escape::kNone:
      break;
    case Escape::kStarted:
      if (byte == '[' || byte == 'O') {
        escape_ = byte == '[' ? Escape::kControlSequence : Escape::kSingleShift;
        sequence_.assign(1, static_cast<char>(byte));
        sequenceTooLong_ = false;
      } else if (byte == kEsc) {
        takeKey(Key::named(KeyName::kEscape), keys);  // the first of two was a lone Esc
      } else {
        escape_ = Escape::kNone;  // Alt with a key: not a key of ours
      }
      return;
    case Escape::kControlSequence:
      if (byte >= 0x20 && byte <= 0x3F) {  // parameter and intermediate bytes
        if (sequence_.size() < kLongestSequence) {
          sequence_.push_back(static_cast<char>(byte));
        } else {
          sequenceTooLong_ = true;
        }
        return;
      }
      escape_ = Escape::kNone;
      if (byte >= 0x40 && byte <= 0x7E) {
        sequence_.push_back(static_cast<char>(byte));
        finishSequence(keys);
        return;
      }
      feed(byte, keys);  // not part of a sequence after all
      return;
    case Escape::kSingleShift:
      escape_ = Escape::kNone;
      if (byte == kEsc) {
        feed(byte, keys);
      } else {
        sequence_.push_back(static_cast<char>(byte));
        finishSequence(keys);
      }
      return;
  }
}

void KeyDecoder::finishSequence(std::deque<Key>& keys) {
  if (sequenceTooLong_) return;
  for (const Sequence& sequence : kSequences) {
    if (sequence.afterEscape == sequence_) {
      takeKey(Key::named(sequence.name), keys);
      return;
    }
  }
}

void KeyDecoder::takeKey(Key key, std::deque<Key>& keys) {
  cutCharacter(keys);
  prefix_ = -1;
  keys.push_back(key);
}

void KeyDecoder::startCharacter(unsigned char lead, size_t length) {
  character_[0] = static_cast<char>(lead);
  characterBytes_ = 1;
  characterLength_ = length;
}

void KeyDecoder::cutCharacter(std::deque<Key>& keys) {
  if (characterLength_ == 0) return;
  characterLength_ = 0;
  keys.push_back(Key::named(KeyName::kUnknown));
}

void KeyDecoder::takeByte(unsigned char byte, std::deque<Key>& keys) {
  if (characterLength_ != 0) {
    if (isContinuation(byte)) {
      character_[characterBytes_++] = static_cast<char>(byte);
      if (characterBytes_ < characterLength_) return;
      characterLength_ = 0;
      char32_t code = 0;
      // The form is checked whole here: overlong, a surrogate, past U+10FFFF.
      const bool whole =
          decodeUtf8(std::string_view(character_, characterBytes_), code) == characterBytes_;
      keys.push_back(whole ? Key::typed(code) : Key::named(KeyName::kUnknown));
      return;
    }
    cutCharacter(keys);  // and the byte begins anew
  }
  if (prefix_ >= 0) {
    const int prefix = prefix_;
    prefix_ = -1;
    if (isPrefix(byte)) {
      prefix_ = byte;
    } else if (prefix == kPrefix && byte >= 0xA0 && byte <= 0xBF) {
      // Not a prefix after all: the lead byte of a character from U+0800 to U+0FFF.
      startCharacter(kPrefix, 3);
      takeByte(byte, keys);
    } else {
      keys.push_back(byte < 0x80 ? prefixedKey(byte) : Key::named(KeyName::kUnknown));
    }
    return;
  }
  if (isPrefix(byte)) {
    prefix_ = byte;
  } else if (byte < 0x80) {
    keys.push_back(characterKey(byte));
  } else if (const size_t length = utf8Length(byte); length != 0) {
    startCharacter(byte, length);
  } else {
    keys.push_back(Key::named(KeyName::kUnknown));
  }
}

void KeyDecoder::pause(std::deque<Key>& keys) {
  if (escape_ == Escape::kStarted) takeKey(Key::named(KeyName::kEscape), keys);
  escape_ = Escape::kNone;
  cutCharacter(keys);
}
