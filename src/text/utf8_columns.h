// UTF-8 decoding and the display width of a character, for outputs whose platform offers no
// such measure of its own (the Windows console).
//
// A well-formed character counts by its kind: 0 for a combining mark, a zero-width character
// or a Hangul medial or final jamo; 2 for an East Asian wide or fullwidth character; 1 for
// everything else. The main ranges only, enough to line up names in the common scripts.
#ifndef STANDINGS_TEXT_UTF8_COLUMNS_H_
#define STANDINGS_TEXT_UTF8_COLUMNS_H_

#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed character at the start of `text`, which is stored in
// `code`; 0 when the first byte does not begin one (a stray continuation byte, a sequence
// cut short, an overlong form, a surrogate, a value past U+10FFFF).
size_t decodeUtf8(std::string_view text, char32_t& code);

// Appends the UTF-8 form of `code`, a Unicode scalar value (no surrogate, at most U+10FFFF).
void appendUtf8(char32_t code, std::string& out);

// The columns of a well-formed character that is not a control character: 0, 1 or 2.
int utf8CharacterColumns(char32_t code);

#endif  // STANDINGS_TEXT_UTF8_COLUMNS_H_
