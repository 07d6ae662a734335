#include "console/win32/frame_writer.h"

#include <string>

namespace {

// A console coordinate holds a SHORT; no window comes near it.
SHORT coordinate(size_t value) { return static_cast<SHORT>(value < 0x7FFF ? value : 0x7FFF); }

}  // namespace

bool drawFrame(Win32ConsoleApi& api, HANDLE buffer, const std::vector<ScreenLine>& frame,
               Window window, const CellText& text) {
  if (window.rows == 0 || window.columns == 0) return true;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!api.screenBufferInfo(buffer, info)) return false;
  const std::vector<CHAR_INFO> cells = frameCells(frame, window, text);
  const COORD size = {coordinate(window.columns), coordinate(window.rows)};
  // The window may stand anywhere in the buffer; the console cuts what lies past its edge.
  const SMALL_RECT region = {info.srWindow.Left, info.srWindow.Top,
                             static_cast<SHORT>(info.srWindow.Left + size.X - 1),
                             static_cast<SHORT>(info.srWindow.Top + size.Y - 1)};
  return api.writeCells(buffer, cells.data(), size, region);
}

bool writeLastView(Win32ConsoleApi& api, HANDLE buffer, const std::vector<ScreenLine>& frame,
                   Window window, const CellText& text) {
  bool written = true;
  WORD current = kGreyAttribute;
  api.setTextAttribute(buffer, current);
  std::wstring run;
  for (const ScreenLine& line : frame) {
    std::vector<CHAR_INFO> cells;
    for (const Span& span : line.spans) {
      text.append(span.text, static_cast<WORD>(span.colour), window.columns - cells.size(), cells);
    }
    // The characters go as text, a run of one colour at a time; the console gives a wide
    // one its two columns itself.
    size_t at = 0;
    while (at < cells.size()) {
      const WORD colour = colourOf(cells[at]);
      run.clear();
      for (; at < cells.size() && colourOf(cells[at]) == colour; ++at) {
        if ((cells[at].Attributes & COMMON_LVB_TRAILING_BYTE) == 0) {
          run.push_back(cells[at].Char.UnicodeChar);
        }
      }
      if (colour != current) {
        api.setTextAttribute(buffer, colour);
        current = colour;
      }
      written = api.writeText(buffer, run) && written;
    }
    if (current != kGreyAttribute) {
      api.setTextAttribute(buffer, kGreyAttribute);
      current = kGreyAttribute;
    }
    // A line that filled the width may have put the cursor on the next line already (a
    // console without the terminal's delayed wrap): another line end would leave a blank.
    CONSOLE_SCREEN_BUFFER_INFO info;
    const bool wrapped =
        !cells.empty() && api.screenBufferInfo(buffer, info) && info.dwCursorPosition.X == 0;
    if (!wrapped) written = api.writeText(buffer, L"\r\n") && written;
  }
  return written;
}
