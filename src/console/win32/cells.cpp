/*
 * Turns the view's lines into console CHAR_INFO cells: frameCells builds the whole window row by
 * row from lineCells, which gives each span to CellText::append in its colour, swapped under
 * reverse video, and pads with grey blanks. CellText decodes either UTF-8 or bytes of its code
 * page, and appendCharacter writes one or two cells per character, with the halves of a wide one
 * marked. Each step receives the room left and reports the cells it used, so no line passes its
 * column count.
 */
#include "console/win32/cells.h"

#include "text/utf8_columns.h"

// A role is its console attribute, background included: a first solve is bright white on
// dark green, the bold name bright white (the console has no bold), the medals black on
// their backgrounds.
static_assert(static_cast<WORD>(Colour::kFirstSolve) ==
                  (BACKGROUND_GREEN | FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE |
                   FOREGROUND_INTENSITY),
              "a first solve: bright white on dark green");
static_assert(static_cast<WORD>(Colour::kBold) ==
                  (FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY),
              "the bold name: bright white");
static_assert(static_cast<WORD>(Colour::kGold) ==
                  (BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_INTENSITY),
              "gold: black on bright yellow");
static_assert(static_cast<WORD>(Colour::kSilver) ==
                  (BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE),
              "silver: black on light grey");
static_assert(static_cast<WORD>(Colour::kBronze) == (BACKGROUND_RED | BACKGROUND_GREEN),
              "bronze: black on dark yellow");

namespace {

CHAR_INFO cell(wchar_t character, WORD attribute) {
  CHAR_INFO made;
  made.Char.UnicodeChar = character;
  made.Attributes = attribute;
  return made;
}

// Appends a character of `columns` cells (1 or 2) when it fits in `room`; returns the cells.
size_t appendCharacter(wchar_t character, int columns, WORD attribute, size_t room,
                       std::vector<CHAR_INFO>& cells) {
  const auto width = static_cast<size_t>(columns);
  // Returning 0 makes the caller stop, so a wide character never has its leading half without its
  // trailing one.
  if (width > room) return 0;
  if (width == 1) {
    cells.push_back(cell(character, attribute));
  } else {
    cells.push_back(cell(character, attribute | COMMON_LVB_LEADING_BYTE));
    cells.push_back(cell(character, attribute | COMMON_LVB_TRAILING_BYTE));
  }
  return width;
}

// Reverse video as colours swapped: not every console host heeds the attribute
// COMMON_LVB_REVERSE_VIDEO, while every one shows a background colour.
WORD reversed(WORD colour) {
  // Swaps the foreground nibble with the background nibble and drops the flag bits above them:
  // gold, 0xE0, becomes 0x0E, bright yellow on black.
  return static_cast<WORD>(((colour & 0x0F) << 4) | ((colour & 0xF0) >> 4));
}

}  // namespace

size_t CellText::append(std::string_view text, WORD attribute, size_t room,
                        std::vector<CHAR_INFO>& cells) const {
  return utf8_ ? appendUtf8(text, attribute, room, cells)
               : appendCodePage(text, attribute, room, cells);
}

size_t CellText::appendUtf8(std::string_view text, WORD attribute, size_t room,
                            std::vector<CHAR_INFO>& cells) const {
  size_t used = 0;
  while (!text.empty() && used < room) {
    char32_t code = 0;
    size_t length = decodeUtf8(text, code);
    int columns = 1;
    // A zero length is taken as one undecodable byte, so the loop still moves forward.
    if (length == 0) {
      // The view shows such bytes as "?" already; should one come anyway, it is one.
      length = 1;
      code = '?';
    } else if (code >= 0x20 && code != 0x7F) {
      columns = code < 0x80 ? 1 : utf8CharacterColumns(code);
    } else {
      // C0 controls and DEL become one "?" each.
      code = '?';
    }
    text.remove_prefix(length);
    // A zero-column character is consumed without a cell.
    if (columns == 0) continue;
    if (code > 0xFFFF) {
      // All of its "?" cells must fit, or the line ends here rather than show part of the
      // character.
      if (static_cast<size_t>(columns) > room - used) break;
      for (int i = 0; i < columns; ++i) cells.push_back(cell(L'?', attribute));
      used += static_cast<size_t>(columns);
      continue;
    }
    const size_t taken =
        appendCharacter(static_cast<wchar_t>(code), columns, attribute, room - used, cells);
    if (taken == 0) break;
    used += taken;
  }
  return used;
}

size_t CellText::appendCodePage(std::string_view text, WORD attribute, size_t room,
                                std::vector<CHAR_INFO>& cells) const {
  size_t used = 0;
  while (!text.empty() && used < room) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
      cells.push_back(
          cell(lead >= 0x20 && lead != 0x7F ? static_cast<wchar_t>(lead) : L'?', attribute));
      text.remove_prefix(1);
      ++used;
      continue;
    }
    // Two bytes are taken only when the lead byte is a DBCS lead and a second byte is present; a
    // lead at the end of the text is handled alone.
    const size_t length = text.size() >= 2 && IsDBCSLeadByteEx(codePage_, lead) ? 2 : 1;
    wchar_t wide[2] = {};
    const int converted =
        MultiByteToWideChar(codePage_, 0, text.data(), static_cast<int>(length), wide, 2);
    text.remove_prefix(length);
    // A pair that converts to one UTF-16 character takes two cells, the same as a wide UTF-8
    // character.
    if (converted == 1 && length == 2) {
      const size_t taken = appendCharacter(wide[0], 2, attribute, room - used, cells);
      if (taken == 0) break;
      used += taken;
      continue;
    }
    // A byte of no character in the code page shows as the console would show it: "?".
    for (size_t i = 0; i < length && used < room; ++i, ++used) {
      cells.push_back(cell(converted == 1 ? wide[0] : L'?', attribute));
    }
  }
  return used;
}

std::vector<CHAR_INFO> lineCells(const ScreenLine& line, size_t columns, const CellText& text) {
  std::vector<CHAR_INFO> cells;
  cells.reserve(columns);
  for (const Span& span : line.spans) {
    // Checked before each span, so spans after a full line are skipped without decoding.
    if (cells.size() >= columns) break;
    const auto colour = static_cast<WORD>(span.colour);
    text.append(span.text, line.reverse ? reversed(colour) : colour, columns - cells.size(),
                cells);
  }
  // Only grows: append never passes the room it is given, so the line never has more than
  // `columns` cells.
  cells.resize(columns, cell(L' ', kGreyAttribute));
  return cells;
}

std::vector<CHAR_INFO> frameCells(const std::vector<ScreenLine>& frame, Window window,
                                  const CellText& text) {
  std::vector<CHAR_INFO> cells;
  cells.reserve(window.rows * window.columns);
  for (size_t row = 0; row < window.rows; ++row) {
    if (row < frame.size()) {
      const std::vector<CHAR_INFO> line = lineCells(frame[row], window.columns, text);
      cells.insert(cells.end(), line.begin(), line.end());
    } else {
      // Rows below the frame are grey blanks, so the whole window is overwritten and nothing from
      // an earlier frame stays.
      cells.resize(cells.size() + window.columns, cell(L' ', kGreyAttribute));
    }
  }
  return cells;
}
