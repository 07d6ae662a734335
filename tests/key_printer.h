// How GoogleTest shows a Key in a failure: its name, or the character's code point.
#ifndef STANDINGS_TESTS_KEY_PRINTER_H_
#define STANDINGS_TESTS_KEY_PRINTER_H_

#include <ostream>

#include "console/key.h"

// GoogleTest calls this overload to print a Key in a failed expectation, so a failure shows a
// readable name instead of raw bytes.
inline void PrintTo(const Key& key, std::ostream* out) {
  // Indexed by the numeric value of KeyName, so the order here has to follow the enum's order. Any
  // value past the end prints as KeyName(n).
  static const char* const kNames[] = {
      "Unknown",  "Character", "Esc",     "Enter",       "Backspace",     "Right",    "Left",
      "Up",       "Down",      "Home",    "End",         "PageUp",        "PageDown", "CtrlRight",
      "CtrlLeft", "CtrlHome",  "CtrlEnd", "ShiftPageUp", "ShiftPageDown", "F1",
  };
  const auto index = static_cast<size_t>(key.name);
  // A character prints as its hex code point, so 0x41C shows as U+41C. The stream is then set back
  // to decimal and lowercase so later output is not affected.
  if (key.name == KeyName::kCharacter) {
    *out << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(key.character)
         << std::dec << std::nouppercase;
  } else if (index < sizeof kNames / sizeof kNames[0]) {
    *out << kNames[index];
  } else {
    *out << "KeyName(" << index << ")";
  }
}

#endif  // STANDINGS_TESTS_KEY_PRINTER_H_
