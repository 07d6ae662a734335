// Key codes as the Windows console key read delivers them, which the replay loop understands
// on every platform: a key without a character, such as an arrow, comes as a prefix code
// followed by the key's own code.
#ifndef STANDINGS_CONSOLE_KEY_CODES_H_
#define STANDINGS_CONSOLE_KEY_CODES_H_

inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyPrefix = 224;
inline constexpr int kKeyRight = 77;  // also the code of the capital letter M
inline constexpr int kKeyLeft = 75;   // also the code of the capital letter K

// Not keys: the input has ended or failed (or the output can no longer be written), and
// the screen must be drawn again (after the program was stopped and resumed).
inline constexpr int kKeyEnd = -1;
inline constexpr int kKeyRedraw = -2;

#endif  // STANDINGS_CONSOLE_KEY_CODES_H_
