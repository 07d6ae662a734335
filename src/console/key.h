// A key as the program understands it, on every platform. Each input edge (a terminal's
// bytes, the Windows console's input records, bytes from a pipe or file) decodes into it;
// what a key does is decided from it alone (app/).
#ifndef STANDINGS_CONSOLE_KEY_H_
#define STANDINGS_CONSOLE_KEY_H_

#include <cstdint>

enum class KeyName : uint8_t {
  kUnknown,    // a key that means nothing here; like any key, it stops play
  kCharacter,  // a key that types a character: Key::character
  kEscape,
  kEnter,
  kBackspace,
  kRight,
  kLeft,
  kUp,
  kDown,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kCtrlRight,  // Shift+Right too: some desktops keep Ctrl with the arrows for themselves
  kCtrlLeft,   // Shift+Left too
  kCtrlHome,
  kCtrlEnd,
  kShiftPageUp,
  kShiftPageDown,
  kF1,
};

struct Key {
  KeyName name = KeyName::kUnknown;
  char32_t character = 0;  // the Unicode character of kCharacter; control characters too

  static constexpr Key named(KeyName name) { return Key{name, 0}; }
  static constexpr Key typed(char32_t character) { return Key{KeyName::kCharacter, character}; }
  constexpr bool is(char32_t c) const { return name == KeyName::kCharacter && character == c; }
  friend constexpr bool operator==(const Key& a, const Key& b) {
    return a.name == b.name && a.character == b.character;
  }
  friend constexpr bool operator!=(const Key& a, const Key& b) { return !(a == b); }
};

// The key that types `character`. Enter, Backspace and Esc type control characters of their
// own, and are named by them whichever edge they come from (Ctrl+[ types Esc's); every other
// character, control characters included, is itself.
constexpr Key characterKey(char32_t character) {
  switch (character) {
    case U'\r':
    case U'\n':
      return Key::named(KeyName::kEnter);
    case 0x08:
    case 0x7F:
      return Key::named(KeyName::kBackspace);
    case 0x1B:
      return Key::named(KeyName::kEscape);
    default:
      return Key::typed(character);
  }
}

#endif  // STANDINGS_CONSOLE_KEY_H_
