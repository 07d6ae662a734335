#include "console/win32/key_input.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "console/key_codes.h"
#include "fake_console.h"

namespace {

constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kRightCtrl = RIGHT_CTRL_PRESSED;
constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;
constexpr DWORD kGrey = ENHANCED_KEY;  // the keys of their own, not the numeric keypad's

struct KeyCase {
  const char* what;
  WORD virtualKey;
  wchar_t character;
  DWORD state;
  std::vector<int> codes;
};

TEST(ConsoleKeys, KeyEventsBecomeTheCodePairsOfTheConsoleKeyRead) {
  const KeyCase cases[] = {
      {"right arrow", VK_RIGHT, 0, kGrey, {kKeyPrefix, kKeyRight}},
      {"left arrow", VK_LEFT, 0, kGrey, {kKeyPrefix, kKeyLeft}},
      {"home", VK_HOME, 0, kGrey, {kKeyPrefix, kKeyHome}},
      {"end", VK_END, 0, kGrey, {kKeyPrefix, kKeyEnd}},
      {"up", VK_UP, 0, kGrey, {kKeyPrefix, kKeyUp}},
      {"down", VK_DOWN, 0, kGrey, {kKeyPrefix, kKeyDown}},
      {"page up", VK_PRIOR, 0, kGrey, {kKeyPrefix, kKeyPageUp}},
      {"page down", VK_NEXT, 0, kGrey, {kKeyPrefix, kKeyPageDown}},
      {"ctrl+right", VK_RIGHT, 0, kGrey | kCtrl, {kKeyPrefix, kKeyCtrlRight}},
      {"right ctrl+left", VK_LEFT, 0, kGrey | kRightCtrl, {kKeyPrefix, kKeyCtrlLeft}},
      {"ctrl+home", VK_HOME, 0, kGrey | kCtrl, {kKeyPrefix, kKeyCtrlHome}},
      {"ctrl+end", VK_END, 0, kGrey | kCtrl, {kKeyPrefix, kKeyCtrlEnd}},
      {"shift+right counts as ctrl+right",
       VK_RIGHT,
       0,
       kGrey | kShift,
       {kKeyPrefix, kKeyCtrlRight}},
      {"shift+left counts as ctrl+left", VK_LEFT, 0, kGrey | kShift, {kKeyPrefix, kKeyCtrlLeft}},
      {"shift+home is home", VK_HOME, 0, kGrey | kShift, {kKeyPrefix, kKeyHome}},
      {"ctrl+up is nothing of ours", VK_UP, 0, kGrey | kCtrl, {}},
      {"keypad right (num lock off)", VK_RIGHT, 0, 0, {kKeyPadPrefix, kKeyRight}},
      {"keypad ctrl+home", VK_HOME, 0, kCtrl, {kKeyPadPrefix, kKeyCtrlHome}},
      {"alt+right", VK_RIGHT, 0, kGrey | kAlt, {}},
      {"esc with its character", VK_ESCAPE, 27, 0, {kKeyEscape}},
      {"esc without a character", VK_ESCAPE, 0, 0, {kKeyEscape}},
      {"capital M", 'M', 'M', kShift, {'M'}},
      {"capital K", 'K', 'K', kShift, {'K'}},
      {"small m", 'M', 'm', 0, {'m'}},
      {"space", VK_SPACE, ' ', 0, {' '}},
      {"plus", VK_OEM_PLUS, '+', kShift, {'+'}},
      {"minus", VK_OEM_MINUS, '-', 0, {'-'}},
      {"keypad plus", VK_ADD, '+', 0, {'+'}},
      {"alt+M is a shortcut, not M", 'M', 'M', kAlt | kShift, {}},
      {"altgr types its character", 'Q', '@', kAltGr, {'@'}},
      {"a character beyond ascii means nothing", 'M', 0x041C, kShift, {127}},  // Cyrillic М
      {"a character whose low byte is the prefix", 0, 0x00E0, 0, {127}},       // à
      {"function key", VK_F5, 0, 0, {}},
      {"delete", VK_DELETE, 0, kGrey, {}},
      {"shift alone", VK_SHIFT, 0, kShift, {}},
      {"ctrl alone", VK_CONTROL, 0, kCtrl, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::deque<int> codes;
    appendKeyCodes(FakeWin32Console::keyRecord(c.virtualKey, c.character, c.state).Event.KeyEvent,
                   codes);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), c.codes);
  }
}

TEST(ConsoleKeys, AReleaseGivesNothingAndARepeatGivesTheKeyAgain) {
  std::deque<int> codes;
  appendKeyCodes(FakeWin32Console::keyRecord(VK_RIGHT, 0, kGrey, false).Event.KeyEvent, codes);
  EXPECT_TRUE(codes.empty());
  INPUT_RECORD held = FakeWin32Console::keyRecord('M', 'M', kShift);
  held.Event.KeyEvent.wRepeatCount = 3;
  appendKeyCodes(held.Event.KeyEvent, codes);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), (std::vector<int>{'M', 'M', 'M'}));
}

TEST(ConsoleKeys, TheInputModeReadsKeysOneAtATimeWithCtrlCAndSizeChanges) {
  const DWORD original = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                         ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_INSERT_MODE |
                         ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;
  const DWORD kept = ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;
  const DWORD added = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
  EXPECT_EQ(keyInputMode(original), kept | added);
  EXPECT_EQ(keyInputMode(0), added);
}

TEST(ConsoleKeys, AWaitOfNothingTakesOnlyWhatIsThereAlready) {
  FakeWin32Console console(80, 24);
  ConsoleKeyInput keys(console, FakeWin32Console::input());
  EXPECT_EQ(keys.next(0).kind, ConsoleEvent::Kind::kTimeout);
  console.press(VK_RIGHT, 0, kGrey);
  console.press('M', 'M', kShift);
  const ConsoleEvent first = keys.next(0);
  EXPECT_EQ(first.kind, ConsoleEvent::Kind::kKey);
  EXPECT_EQ(first.code, kKeyPrefix);
  EXPECT_EQ(keys.next(0).code, kKeyRight);
  EXPECT_EQ(keys.next(0).code, 'M');
  // Only releases were left: nothing to give, and no wait.
  EXPECT_EQ(keys.next(0).kind, ConsoleEvent::Kind::kTimeout);
  EXPECT_TRUE(console.records.empty());
}

TEST(ConsoleKeys, ASizeChangeIsAResizeAndAFailedConsoleTheEnd) {
  FakeWin32Console console(80, 24);
  ConsoleKeyInput keys(console, FakeWin32Console::input());
  console.resize(100, 30);
  console.press(VK_ESCAPE, 27);
  EXPECT_EQ(keys.next(-1).kind, ConsoleEvent::Kind::kResize);
  EXPECT_EQ(keys.next(-1).code, kKeyEscape);
  // The fake fails a wait without limit when nothing is left, as a console gone away.
  EXPECT_EQ(keys.next(-1).kind, ConsoleEvent::Kind::kEnd);
  EXPECT_EQ(keys.next(0).kind, ConsoleEvent::Kind::kEnd);
}

TEST(ConsoleKeys, ATimedWaitWithNothingComingTimesOut) {
  FakeWin32Console console(80, 24);
  ConsoleKeyInput keys(console, FakeWin32Console::input());
  EXPECT_EQ(keys.next(5).kind, ConsoleEvent::Kind::kTimeout);
}

}  // namespace
