/*
 * Turns a console's input records into Keys and resizes. next() gives a pending resize first, then
 * queued keys, then kEnd once reading failed; otherwise read() waits, reads up to kRecordsAtOnce
 * records and feeds each key event to the decoder, which appends to keys_. next() loops until it
 * has something or the deadline passes.
 */
#include "console/win32/key_input.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// Records read at once: more than anyone types between two frames.
constexpr DWORD kRecordsAtOnce = 64;

// One row of kVirtualKeys; a field left empty means that modifier gives no key.
struct VirtualKey {
  WORD virtualKey;
  KeyName plain;
  std::optional<KeyName> withShift;  // none: the key gives nothing with Shift
  std::optional<KeyName> withCtrl;   // Ctrl first, with Shift or without
};

// A terminal cannot always pass Ctrl with an arrow on, so Shift does the same there.
constexpr VirtualKey kVirtualKeys[] = {
    {VK_RIGHT, KeyName::kRight, KeyName::kCtrlRight, KeyName::kCtrlRight},
    {VK_LEFT, KeyName::kLeft, KeyName::kCtrlLeft, KeyName::kCtrlLeft},
    {VK_HOME, KeyName::kHome, KeyName::kHome, KeyName::kCtrlHome},
    {VK_END, KeyName::kEnd, KeyName::kEnd, KeyName::kCtrlEnd},
    {VK_UP, KeyName::kUp, KeyName::kUp, std::nullopt},
    {VK_DOWN, KeyName::kDown, KeyName::kDown, std::nullopt},
    {VK_PRIOR, KeyName::kPageUp, KeyName::kShiftPageUp, std::nullopt},
    {VK_NEXT, KeyName::kPageDown, KeyName::kShiftPageDown, std::nullopt},
    {VK_F1, KeyName::kF1, std::nullopt, std::nullopt},
};

// Linear scan; nullptr sends feed() on to the character path.
const VirtualKey* findVirtualKey(WORD virtualKey) {
  for (const VirtualKey& key : kVirtualKeys) {
    if (key.virtualKey == virtualKey) return &key;
  }
  return nullptr;
}

// The two UTF-16 surrogate ranges: first halves D800–DBFF, second halves DC00–DFFF.
bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void ConsoleKeyDecoder::feed(const KEY_EVENT_RECORD& key, std::deque<Key>& keys) {
  // Releases are dropped, so each press counts once, apart from its repeats.
  if (!key.bKeyDown) return;
  const DWORD state = key.dwControlKeyState;
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const bool shift = (state & SHIFT_PRESSED) != 0;
  const wchar_t character = key.uChar.UnicodeChar;
  std::optional<Key> decoded;
  if (key.wVirtualKeyCode == VK_ESCAPE) {
    // Some consoles give Esc no character.
    decoded = Key::named(KeyName::kEscape);
  } else if (const VirtualKey* named = findVirtualKey(key.wVirtualKeyCode); named != nullptr) {
    // Alt wins over Ctrl, Ctrl over Shift: Ctrl+Shift+Home gives withCtrl, kCtrlHome; Alt+Right
    // gives nothing.
    const std::optional<KeyName> name = alt     ? std::nullopt
                                        : ctrl  ? named->withCtrl
                                        : shift ? named->withShift
                                                : named->plain;
    if (name) decoded = Key::named(*name);
  } else if (character != 0 && !(alt && !ctrl)) {
    // Alt with a key is a shortcut, not a character; AltGr, which the console reports as
    // Ctrl with Alt, types characters.
    if (isLowSurrogate(character) && highSurrogate_ != 0) {
      // Worked example: halves 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      decoded = Key::typed(0x10000 + ((char32_t{highSurrogate_} - 0xD800) << 10) +
                           (char32_t{character} - 0xDC00));
      highSurrogate_ = 0;
    } else if (isHighSurrogate(character)) {
      // A second first half while one waits: the waiting one becomes kUnknown and the new one
      // waits instead.
      if (highSurrogate_ != 0) keys.push_back(Key::named(KeyName::kUnknown));
      highSurrogate_ = character;
      // No key yet; this record's repeat count is not used.
      return;
    } else {
      decoded = isLowSurrogate(character) ? Key::named(KeyName::kUnknown) : characterKey(character);
    }
  }
  if (!decoded) return;
  // A waiting first half followed by any other decoded key, a table key included, is given as
  // kUnknown before that key. Records that decode to nothing leave it waiting.
  if (highSurrogate_ != 0) {
    keys.push_back(Key::named(KeyName::kUnknown));  // its second half never came
    highSurrogate_ = 0;
  }
  // A repeat count of 0 counts as 1; a count of 3 queues three copies.
  const WORD repeats = std::max<WORD>(key.wRepeatCount, 1);
  keys.insert(keys.end(), repeats, *decoded);
}

// Clears the four listed bits, keeps all the others, and sets processed and window input.
DWORD keyInputMode(DWORD original) {
  DWORD mode = original & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                              ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
  return mode | ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
}

bool ConsoleKeyInput::read(DWORD timeoutMs) {
  switch (api_.waitForInput(input_, timeoutMs)) {
    case Win32ConsoleApi::Wait::kTimeout:
      return false;
    case Win32ConsoleApi::Wait::kFailed:
      // True, not false: next() loops again, hands out keys already queued and only then returns
      // kEnd.
      failed_ = true;
      return true;
    case Win32ConsoleApi::Wait::kReady:
      break;
  }
  INPUT_RECORD records[kRecordsAtOnce];
  DWORD count = 0;
  if (!api_.readInput(input_, records, kRecordsAtOnce, count)) {
    failed_ = true;
    return true;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType == KEY_EVENT) {
      decoder_.feed(records[i].Event.KeyEvent, keys_);
    } else if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
      // Several size records in one read make a single resize.
      resized_ = true;
    }
  }
  return true;
}

ConsoleEvent ConsoleKeyInput::next(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  while (true) {
    if (resized_) {
      resized_ = false;
      return {ConsoleEvent::Kind::kResize};
    }
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return {ConsoleEvent::Kind::kKey, key};
    }
    if (failed_) return {ConsoleEvent::Kind::kEnd};
    DWORD waitMs = INFINITE;
    // A negative timeout waits without limit; a deadline already past gives 0, a mere look at what
    // is there.
    if (timeoutMs >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      waitMs = static_cast<DWORD>(std::max<decltype(left)>(left, 0));
    }
    // Records that give nothing (key releases, focus changes) send it round again, to wait
    // out the rest of the time.
    if (!read(waitMs)) return {ConsoleEvent::Kind::kTimeout};
  }
}
