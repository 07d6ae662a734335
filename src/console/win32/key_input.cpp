#include "console/win32/key_input.h"

#include <algorithm>
#include <chrono>

#include "console/key_codes.h"

namespace {

// A character beyond ASCII: a code that means nothing here (see the header).
constexpr int kOtherCharacter = 127;
// Records read at once: more than anyone types between two frames.
constexpr DWORD kRecordsAtOnce = 64;

struct NavigationKey {
  WORD virtualKey;
  int code;
  int withCtrl;  // 0: Ctrl makes no other key of it
};

constexpr NavigationKey kNavigationKeys[] = {
    {VK_RIGHT, kKeyRight, kKeyCtrlRight},
    {VK_LEFT, kKeyLeft, kKeyCtrlLeft},
    {VK_HOME, kKeyHome, kKeyCtrlHome},
    {VK_END, kKeyEnd, kKeyCtrlEnd},
    {VK_UP, kKeyUp, 0},
    {VK_DOWN, kKeyDown, 0},
    {VK_PRIOR, kKeyPageUp, 0},
    {VK_NEXT, kKeyPageDown, 0},
};

// The code of a key without a character, after its prefix; 0 for none of ours.
int navigationCode(const KEY_EVENT_RECORD& key) {
  const DWORD state = key.dwControlKeyState;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  const bool shift = (state & SHIFT_PRESSED) != 0;
  for (const NavigationKey& navigation : kNavigationKeys) {
    if (navigation.virtualKey != key.wVirtualKeyCode) continue;
    // A terminal cannot always pass Ctrl with an arrow on, so Shift does the same there.
    const bool asCtrl = navigation.virtualKey == VK_RIGHT || navigation.virtualKey == VK_LEFT
                            ? ctrl || shift
                            : ctrl;
    if (asCtrl && navigation.withCtrl != 0) return navigation.withCtrl;
    return ctrl ? 0 : navigation.code;
  }
  return 0;
}

}  // namespace

void appendKeyCodes(const KEY_EVENT_RECORD& key, std::deque<int>& codes) {
  if (!key.bKeyDown) return;
  const DWORD state = key.dwControlKeyState;
  const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  int codesOfKey[2] = {};
  size_t count = 0;
  if (key.wVirtualKeyCode == VK_ESCAPE) {
    // Some consoles give Esc no character.
    codesOfKey[count++] = kKeyEscape;
  } else if (const int code = alt ? 0 : navigationCode(key); code != 0) {
    codesOfKey[count++] = (state & ENHANCED_KEY) != 0 ? kKeyPrefix : kKeyPadPrefix;
    codesOfKey[count++] = code;
  } else if (const wchar_t character = key.uChar.UnicodeChar; character != 0) {
    // Alt with a key is a shortcut, not a character; AltGr, which the console reports as
    // Ctrl with Alt, types characters.
    if (alt && !ctrl) return;
    codesOfKey[count++] = character < 0x80 ? static_cast<int>(character) : kOtherCharacter;
  }
  const WORD repeats = std::max<WORD>(key.wRepeatCount, 1);
  for (WORD i = 0; i < repeats; ++i) codes.insert(codes.end(), codesOfKey, codesOfKey + count);
}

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
      appendKeyCodes(records[i].Event.KeyEvent, codes_);
    } else if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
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
    if (!codes_.empty()) {
      const int code = codes_.front();
      codes_.pop_front();
      return {ConsoleEvent::Kind::kKey, code};
    }
    if (failed_) return {ConsoleEvent::Kind::kEnd};
    DWORD waitMs = INFINITE;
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
