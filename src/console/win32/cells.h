// The frame of the full-screen view as console character cells, which the console shows as
// they are: one UTF-16 character and one text attribute a column.
//
// The frame's texts are bytes as the view's character set left them (charset.h): UTF-8
// when the console shows UTF-8, otherwise bytes of the console's code page, a byte a column.
// A character takes as many cells as the character set gave it columns, so the rows line up
// as measured:
//   - a wide character takes two cells, the same character in both, marked as its leading
//     and its trailing half (COMMON_LVB_LEADING_BYTE, COMMON_LVB_TRAILING_BYTE), as the
//     console itself stores one;
//   - a character of no columns (a combining mark) cannot have a cell of its own and is left
//     out;
//   - a character beyond U+FFFF, which no cell can hold, is a "?" in each of its columns.
// Under a double-byte code page (Japanese, Chinese, Korean) a lead byte and the byte after
// it are one character, in two cells.
#ifndef STANDINGS_CONSOLE_WIN32_CELLS_H_
#define STANDINGS_CONSOLE_WIN32_CELLS_H_

#include <windows.h>

#include <string_view>
#include <vector>

#include "text/frame.h"

class CellText {
 public:
  // `utf8`: the texts are UTF-8; otherwise they are bytes of `codePage`.
  CellText(bool utf8, UINT codePage) : utf8_(utf8), codePage_(codePage) {}

  // Appends the cells of `text` in `attribute`, up to `room` of them; a wide character that
  // would not fit whole is left out. Returns the cells appended.
  size_t append(std::string_view text, WORD attribute, size_t room,
                std::vector<CHAR_INFO>& cells) const;

  bool utf8() const { return utf8_; }

 private:
  size_t appendUtf8(std::string_view text, WORD attribute, size_t room,
                    std::vector<CHAR_INFO>& cells) const;
  size_t appendCodePage(std::string_view text, WORD attribute, size_t room,
                        std::vector<CHAR_INFO>& cells) const;

  bool utf8_;
  UINT codePage_;
};

// The attribute of blank cells and of the text after a frame: the console's light grey.
inline constexpr WORD kGreyAttribute = static_cast<WORD>(Colour::kGrey);

// The attribute without the halves' marks: the colour alone.
inline WORD colourOf(const CHAR_INFO& cell) {
  return static_cast<WORD>(cell.Attributes & ~COMMON_LVB_SBCSDBCS);
}

// The cells of one line of a frame, `columns` wide: its spans in their colours (foreground
// and background swapped on a line in reverse video), then grey blanks.
std::vector<CHAR_INFO> lineCells(const ScreenLine& line, size_t columns, const CellText& text);

// The window's cells for `frame`, `window.rows` rows of `window.columns` cells, row after
// row: the frame's lines from the top, and blank rows below them.
std::vector<CHAR_INFO> frameCells(const std::vector<ScreenLine>& frame, Window window,
                                  const CellText& text);

#endif  // STANDINGS_CONSOLE_WIN32_CELLS_H_
