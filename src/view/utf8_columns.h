// The columns a UTF-8 text takes on a display that shows UTF-8 as characters, for outputs
// whose platform offers no such measure of its own (the Windows console).
//
// Each well-formed character counts by its kind: 0 for a combining mark, a zero-width
// character or a Hangul medial or final jamo; 2 for an East Asian wide or fullwidth character;
// 1 for everything else. Control characters are shown masked, one mark for each byte: 1 for
// a C0 control or DEL, 2 for a C1 control (U+0080..U+009F).
// A byte that does not belong to a well-formed character (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, a value past U+10FFFF) counts 1 column,
// since the display shows one replacement mark for it.
#ifndef STANDINGS_VIEW_UTF8_COLUMNS_H_
#define STANDINGS_VIEW_UTF8_COLUMNS_H_

#include <cstddef>
#include <string_view>

size_t utf8Columns(std::string_view text);

#endif  // STANDINGS_VIEW_UTF8_COLUMNS_H_
