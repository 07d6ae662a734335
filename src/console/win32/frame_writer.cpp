#include "console/win32/frame_writer.h"

#include <string>

#include "console/last_view.h"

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

namespace {

// The last view as text at the cursor, a run of one colour at a time; the console gives a
// wide character its two columns itself. A colour is set only once it has characters to
// show, and grey again at each line end.
class ConsoleLastView : public LastViewWriter {
 public:
  ConsoleLastView(Win32ConsoleApi& api, HANDLE buffer, Window window, const CellText& text)
      : api_(api), buffer_(buffer), window_(window), text_(text) {
    api_.setTextAttribute(buffer_, current_);
  }

  void setColour(Colour colour) override { wanted_ = static_cast<WORD>(colour); }

  void write(std::string_view text) override {
    cells_.clear();
    used_ += text_.append(text, wanted_, window_.columns - used_, cells_);
    if (cells_.empty()) return;
    if (wanted_ != current_) {
      writeRun();
      api_.setTextAttribute(buffer_, wanted_);
      current_ = wanted_;
    }
    for (const CHAR_INFO& cell : cells_) {
      if ((cell.Attributes & COMMON_LVB_TRAILING_BYTE) == 0) run_.push_back(cell.Char.UnicodeChar);
    }
  }

  void endLine(bool) override {
    writeRun();
    if (current_ != kGreyAttribute) {
      api_.setTextAttribute(buffer_, kGreyAttribute);
      current_ = kGreyAttribute;
    }
    // The buffer may hold text there already (the screen the program was started over):
    // the rest of the line is cleared, as a terminal's erase to the end of the line does.
    if (used_ < window_.columns) {
      written_ = api_.writeText(buffer_, std::wstring(window_.columns - used_, L' ')) && written_;
      used_ = window_.columns;
    }
    // A line that filled the width may have put the cursor on the next line already (a
    // console without the terminal's delayed wrap): another line end would leave a blank.
    CONSOLE_SCREEN_BUFFER_INFO info;
    const bool wrapped =
        used_ != 0 && api_.screenBufferInfo(buffer_, info) && info.dwCursorPosition.X == 0;
    if (!wrapped) written_ = api_.writeText(buffer_, L"\r\n") && written_;
    used_ = 0;
  }

  bool written() const { return written_; }

 private:
  void writeRun() {
    if (run_.empty()) return;
    written_ = api_.writeText(buffer_, run_) && written_;
    run_.clear();
  }

  Win32ConsoleApi& api_;
  const HANDLE buffer_;
  const Window window_;
  const CellText& text_;
  WORD current_ = kGreyAttribute;
  WORD wanted_ = kGreyAttribute;
  size_t used_ = 0;  // the line's columns so far
  std::vector<CHAR_INFO> cells_;
  std::wstring run_;
  bool written_ = true;
};

}  // namespace

bool writeLastView(Win32ConsoleApi& api, HANDLE buffer, const std::vector<ScreenLine>& frame,
                   Window window, const CellText& text) {
  ConsoleLastView writer(api, buffer, window, text);
  writeLastView(frame, window, writer);
  return writer.written();
}
