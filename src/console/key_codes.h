// Key codes as the Windows console key read delivers them, which the replay understands on
// every platform: a key without a character, such as an arrow, comes as a prefix code (224,
// or 0 from the numeric keypad with Num Lock off) followed by the key's own code. The same
// codes without a prefix are plain characters: 77 is also the letter M, 71 the letter G.
#ifndef STANDINGS_CONSOLE_KEY_CODES_H_
#define STANDINGS_CONSOLE_KEY_CODES_H_

inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyPrefix = 224;
inline constexpr int kKeyPadPrefix = 0;

// After a prefix.
inline constexpr int kKeyRight = 77;  // also the capital letter M
inline constexpr int kKeyLeft = 75;   // also the capital letter K
inline constexpr int kKeyHome = 71;
inline constexpr int kKeyEnd = 79;
inline constexpr int kKeyUp = 72;
inline constexpr int kKeyDown = 80;
inline constexpr int kKeyPageUp = 73;
inline constexpr int kKeyPageDown = 81;
inline constexpr int kKeyCtrlRight = 116;
inline constexpr int kKeyCtrlLeft = 115;
inline constexpr int kKeyCtrlHome = 119;
inline constexpr int kKeyCtrlEnd = 117;

#endif  // STANDINGS_CONSOLE_KEY_CODES_H_
