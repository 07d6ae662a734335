/*
 * Tests the console key layer against the fake console. A table of single key records checks what
 * one record becomes: a named key, a typed character, or nothing. Further tests cover the two
 * halves of a character beyond U+FFFF, releases and repeats, and the input mode built from an
 * original one. ConsoleKeyInput is then read over a fake whose queued records it drains. The
 * reader tests rely on the fake failing a wait without limit once nothing is queued, which is how
 * they reach kEnd.
 */
#include "console/win32/key_input.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "fake_console.h"
#include "key_printer.h"

namespace {

// Modifier bits as they appear in dwControlKeyState; kAltGr is right Alt with left Ctrl together,
// the pair the table uses for an AltGr character.
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kRightCtrl = RIGHT_CTRL_PRESSED;
constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;
constexpr DWORD kGrey = ENHANCED_KEY;  // the keys of their own, not the numeric keypad's

// The expected value of a KeyCase whose record must give no key at all.
constexpr std::nullopt_t kNoKey = std::nullopt;

// One row of the table: the fields of a key-down record and the single key it must give, if any.
struct KeyCase {
  const char* what;
  WORD virtualKey;
  wchar_t character;
  DWORD state;
  std::optional<Key> key;  // none: the record gives no key
};

Key named(KeyName name) { return Key::named(name); }

// Each call makes a new decoder, so nothing a row leaves behind reaches the next row, while
// records within one call share it; keys collect in a deque, as feed takes one, and return as a
// vector for EXPECT_EQ.
std::vector<Key> decode(const std::vector<INPUT_RECORD>& records) {
  ConsoleKeyDecoder decoder;
  std::deque<Key> keys;
  for (const INPUT_RECORD& record : records) decoder.feed(record.Event.KeyEvent, keys);
  return std::vector<Key>(keys.begin(), keys.end());
}

TEST(ConsoleKeys, KeyEventsBecomeKeys) {
  const KeyCase cases[] = {
      {"right arrow", VK_RIGHT, 0, kGrey, named(KeyName::kRight)},
      {"left arrow", VK_LEFT, 0, kGrey, named(KeyName::kLeft)},
      {"home", VK_HOME, 0, kGrey, named(KeyName::kHome)},
      {"end", VK_END, 0, kGrey, named(KeyName::kEnd)},
      {"up", VK_UP, 0, kGrey, named(KeyName::kUp)},
      {"down", VK_DOWN, 0, kGrey, named(KeyName::kDown)},
      {"page up", VK_PRIOR, 0, kGrey, named(KeyName::kPageUp)},
      {"page down", VK_NEXT, 0, kGrey, named(KeyName::kPageDown)},
      {"shift+page up", VK_PRIOR, 0, kGrey | kShift, named(KeyName::kShiftPageUp)},
      {"shift+page down", VK_NEXT, 0, kGrey | kShift, named(KeyName::kShiftPageDown)},
      {"ctrl+page up is nothing of ours", VK_PRIOR, 0, kGrey | kCtrl, kNoKey},
      {"f1", VK_F1, 0, 0, named(KeyName::kF1)},
      {"shift+f1 is nothing of ours", VK_F1, 0, kShift, kNoKey},
      {"ctrl+right", VK_RIGHT, 0, kGrey | kCtrl, named(KeyName::kCtrlRight)},
      {"right ctrl+left", VK_LEFT, 0, kGrey | kRightCtrl, named(KeyName::kCtrlLeft)},
      {"ctrl+home", VK_HOME, 0, kGrey | kCtrl, named(KeyName::kCtrlHome)},
      {"ctrl+end", VK_END, 0, kGrey | kCtrl, named(KeyName::kCtrlEnd)},
      {"shift+right counts as ctrl+right", VK_RIGHT, 0, kGrey | kShift, named(KeyName::kCtrlRight)},
      {"shift+left counts as ctrl+left", VK_LEFT, 0, kGrey | kShift, named(KeyName::kCtrlLeft)},
      {"ctrl+shift+right", VK_RIGHT, 0, kGrey | kCtrl | kShift, named(KeyName::kCtrlRight)},
      {"shift+home is home", VK_HOME, 0, kGrey | kShift, named(KeyName::kHome)},
      {"ctrl+shift+home is ctrl+home", VK_HOME, 0, kGrey | kCtrl | kShift,
       named(KeyName::kCtrlHome)},
      {"shift+up is up", VK_UP, 0, kGrey | kShift, named(KeyName::kUp)},
      {"ctrl+up is nothing of ours", VK_UP, 0, kGrey | kCtrl, kNoKey},
      {"keypad right (num lock off)", VK_RIGHT, 0, 0, named(KeyName::kRight)},
      {"keypad ctrl+home", VK_HOME, 0, kCtrl, named(KeyName::kCtrlHome)},
      {"alt+right", VK_RIGHT, 0, kGrey | kAlt, kNoKey},
      {"esc with its character", VK_ESCAPE, 27, 0, named(KeyName::kEscape)},
      {"esc without a character", VK_ESCAPE, 0, 0, named(KeyName::kEscape)},
      {"alt+esc", VK_ESCAPE, 27, kAlt, named(KeyName::kEscape)},
      {"ctrl+[ types esc's character", VK_OEM_4, 27, kCtrl, named(KeyName::kEscape)},
      {"enter", VK_RETURN, '\r', 0, named(KeyName::kEnter)},
      {"backspace", VK_BACK, 8, 0, named(KeyName::kBackspace)},
      {"ctrl+u types a control character", 'U', 0x15, kCtrl, Key::typed(0x15)},
      {"capital M", 'M', 'M', kShift, Key::typed('M')},
      {"capital K", 'K', 'K', kShift, Key::typed('K')},
      {"small m", 'M', 'm', 0, Key::typed('m')},
      {"space", VK_SPACE, ' ', 0, Key::typed(' ')},
      {"plus", VK_OEM_PLUS, '+', kShift, Key::typed('+')},
      {"minus", VK_OEM_MINUS, '-', 0, Key::typed('-')},
      {"keypad plus", VK_ADD, '+', 0, Key::typed('+')},
      {"alt+M is a shortcut, not M", 'M', 'M', kAlt | kShift, kNoKey},
      {"altgr types its character", 'Q', '@', kAltGr, Key::typed('@')},
      {"a character beyond ascii", 'M', 0x041C, kShift, Key::typed(0x41C)},          // Cyrillic М
      {"a character whose low byte is the prefix", 0, 0x00E0, 0, Key::typed(0xE0)},  // à
      {"a lone second half of a character", 0, 0xDE00, 0, named(KeyName::kUnknown)},
      {"another function key", VK_F5, 0, 0, kNoKey},
      {"delete", VK_DELETE, 0, kGrey, kNoKey},
      {"shift alone", VK_SHIFT, 0, kShift, kNoKey},
      {"ctrl alone", VK_CONTROL, 0, kCtrl, kNoKey},
  };
  // SCOPED_TRACE tags a failure with the row's name; each row is one key-down record with a repeat
  // count of 1, expected to give an empty vector for kNoKey and one key otherwise.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Key> expected = c.key ? std::vector<Key>{*c.key} : std::vector<Key>{};
    EXPECT_EQ(decode({FakeWin32Console::keyRecord(c.virtualKey, c.character, c.state)}), expected);
  }
}

// 0xD83D and 0xDE00 are the two UTF-16 halves: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600, one typed
// key.
TEST(ConsoleKeys, ACharacterBeyondU0000FFFFComesInTwoHalves) {
  using R = FakeWin32Console;
  const Key grinning = Key::typed(0x1F600);
  const Key unknown = named(KeyName::kUnknown);
  EXPECT_EQ(decode({R::keyRecord(0, 0xD83D), R::keyRecord(0, 0xDE00)}), std::vector<Key>{grinning});
  // The first half's release between the two changes nothing.
  EXPECT_EQ(
      decode({R::keyRecord(0, 0xD83D), R::keyRecord(0, 0xD83D, 0, false), R::keyRecord(0, 0xDE00)}),
      std::vector<Key>{grinning});
  // A first half followed by an ordinary key gives kUnknown for the half, then the key as usual.
  EXPECT_EQ(decode({R::keyRecord(0, 0xD83D), R::keyRecord('M', 'M', kShift)}),
            (std::vector<Key>{unknown, Key::typed('M')}))
      << "a first half without its second";
  // A second first half replaces the first: the earlier one comes out as kUnknown and the later
  // one pairs with 0xDE00.
  EXPECT_EQ(decode({R::keyRecord(0, 0xD83D), R::keyRecord(0, 0xD83D), R::keyRecord(0, 0xDE00)}),
            (std::vector<Key>{unknown, grinning}));
}

// A key-up gives no key, even for a grey arrow.
TEST(ConsoleKeys, AReleaseGivesNothingAndARepeatGivesTheKeyAgain) {
  EXPECT_TRUE(decode({FakeWin32Console::keyRecord(VK_RIGHT, 0, kGrey, false)}).empty());
  INPUT_RECORD held = FakeWin32Console::keyRecord('M', 'M', kShift);
  // A repeat count of 3 on one key-down record gives the same key three times.
  held.Event.KeyEvent.wRepeatCount = 3;
  EXPECT_EQ(decode({held}), std::vector<Key>(3, Key::typed('M')));
}

// Line input, echo, mouse and virtual-terminal input are dropped; insert, quick edit and extended
// flags are kept as they were; processed and window input are added, even to a mode of 0.
TEST(ConsoleKeys, TheInputModeReadsKeysOneAtATimeWithCtrlCAndSizeChanges) {
  const DWORD original = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                         ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_INSERT_MODE |
                         ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;
  const DWORD kept = ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;
  const DWORD added = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
  EXPECT_EQ(keyInputMode(original), kept | added);
  EXPECT_EQ(keyInputMode(0), added);
}

// With a wait of 0, next reads only records already queued; the first call finds none and times
// out.
TEST(ConsoleKeys, AWaitOfNothingTakesOnlyWhatIsThereAlready) {
  FakeWin32Console console(80, 24);
  ConsoleKeyInput keys(console, FakeWin32Console::input());
  EXPECT_EQ(keys.next(0).kind, ConsoleEvent::Kind::kTimeout);
  // Each press queues a down and an up record, four in all, and each next gives the next key from
  // them.
  console.press(VK_RIGHT, 0, kGrey);
  console.press('M', 'M', kShift);
  const ConsoleEvent first = keys.next(0);
  EXPECT_EQ(first.kind, ConsoleEvent::Kind::kKey);
  EXPECT_EQ(first.key, Key::named(KeyName::kRight));
  EXPECT_EQ(keys.next(0).key, Key::typed('M'));
  // Only releases were left: nothing to give, and no wait.
  EXPECT_EQ(keys.next(0).kind, ConsoleEvent::Kind::kTimeout);
  EXPECT_TRUE(console.records.empty());
}

// resize queues the size record ahead of Esc's records, so the resize comes out first.
TEST(ConsoleKeys, ASizeChangeIsAResizeAndAFailedConsoleTheEnd) {
  FakeWin32Console console(80, 24);
  ConsoleKeyInput keys(console, FakeWin32Console::input());
  console.resize(100, 30);
  console.press(VK_ESCAPE, 27);
  EXPECT_EQ(keys.next(-1).kind, ConsoleEvent::Kind::kResize);
  EXPECT_EQ(keys.next(-1).key, Key::named(KeyName::kEscape));
  // The fake fails a wait without limit when nothing is left, as a console gone away.
  EXPECT_EQ(keys.next(-1).kind, ConsoleEvent::Kind::kEnd);
  // Once the input has ended, a call without wait also gives kEnd.
  EXPECT_EQ(keys.next(0).kind, ConsoleEvent::Kind::kEnd);
}

// Nothing is queued now or later, so a finite wait comes back as a timeout and not as the end.
TEST(ConsoleKeys, ATimedWaitWithNothingComingTimesOut) {
  FakeWin32Console console(80, 24);
  ConsoleKeyInput keys(console, FakeWin32Console::input());
  EXPECT_EQ(keys.next(5).kind, ConsoleEvent::Kind::kTimeout);
}

}  // namespace
