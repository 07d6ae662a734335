// A console for the tests of the Windows console layer: it takes the calls of
// Win32ConsoleApi, records them by name, and keeps what a person would see in each screen
// buffer, as cells. Text written at a cursor moves it as a console does: CR, LF, a wrap at
// the right edge, a scroll at the bottom, two cells for a wide character. Input records are
// handed out as queued, the later ones a batch at a time after a wait; a wait without limit
// when none is left fails, as a console that has gone away does, so a replay always ends.
#ifndef STANDINGS_TESTS_FAKE_WIN32_CONSOLE_H_
#define STANDINGS_TESTS_FAKE_WIN32_CONSOLE_H_

#include <windows.h>

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/win32/console_api.h"
#include "text/utf8_columns.h"

class FakeWin32Console : public Win32ConsoleApi {
 public:
  struct Buffer {
    size_t columns = 0;
    size_t rows = 0;
    std::vector<CHAR_INFO> cells;
    COORD cursor = {0, 0};
    WORD attribute = 7;
    bool cursorVisible = true;
    bool closed = false;
  };

  FakeWin32Console(size_t columns, size_t rows, UINT codePage = 437)
      : codePage(codePage), columns_(columns), rows_(rows) {
    buffers[output()] = blank(columns, rows);
    active = output();
  }

  static HANDLE output() { return reinterpret_cast<HANDLE>(0x1000); }
  static HANDLE input() { return reinterpret_cast<HANDLE>(0x2000); }
  static HANDLE file() { return reinterpret_cast<HANDLE>(0x3000); }

  // ---- Win32ConsoleApi ----
  bool isConsole(HANDLE handle) override { return handle == input() || buffers.count(handle) != 0; }
  HANDLE createScreenBuffer() override {
    calls.push_back("createScreenBuffer");
    if (!canCreateBuffers) return INVALID_HANDLE_VALUE;
    const HANDLE made = reinterpret_cast<HANDLE>(0x1000 + 0x10 * buffers.size());
    buffers[made] = blank(columns_, rows_);
    return made;
  }
  void closeScreenBuffer(HANDLE buffer) override {
    calls.push_back("closeScreenBuffer");
    buffers.at(buffer).closed = true;
  }
  bool setActiveScreenBuffer(HANDLE buffer) override {
    calls.push_back(buffer == output() ? "setActiveScreenBuffer(output)"
                                       : "setActiveScreenBuffer(own)");
    active = buffer;
    return true;
  }
  bool screenBufferInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFO& info) override {
    const Buffer& shown = buffers.at(buffer);
    info = {};
    info.dwSize = {static_cast<SHORT>(shown.columns), static_cast<SHORT>(shown.rows)};
    info.dwCursorPosition = shown.cursor;
    info.wAttributes = shown.attribute;
    info.srWindow = {0, 0, static_cast<SHORT>(shown.columns - 1),
                     static_cast<SHORT>(shown.rows - 1)};
    info.dwMaximumWindowSize = info.dwSize;
    return true;
  }
  bool hideCursor(HANDLE buffer) override {
    buffers.at(buffer).cursorVisible = false;
    return true;
  }
  bool writeCells(HANDLE buffer, const CHAR_INFO* cells, COORD size, SMALL_RECT region) override {
    calls.push_back("writeCells");
    if (failWrites) return false;
    Buffer& target = buffers.at(buffer);
    drawn.emplace_back(cells, cells + size.X * size.Y);
    drawnSizes.push_back(size);
    for (SHORT y = 0; y < size.Y && region.Top + y <= region.Bottom; ++y) {
      for (SHORT x = 0; x < size.X && region.Left + x <= region.Right; ++x) {
        const size_t row = static_cast<size_t>(region.Top + y);
        const size_t column = static_cast<size_t>(region.Left + x);
        if (row < target.rows && column < target.columns) {
          target.cells[row * target.columns + column] = cells[y * size.X + x];
        }
      }
    }
    return true;
  }
  bool setTextAttribute(HANDLE buffer, WORD attribute) override {
    buffers.at(buffer).attribute = attribute;
    return true;
  }
  bool writeText(HANDLE buffer, std::wstring_view text) override {
    if (failWrites) return false;
    Buffer& target = buffers.at(buffer);
    for (wchar_t character : text) put(target, character);
    return true;
  }
  UINT outputCodePage() override { return codePage; }
  bool setOutputCodePage(UINT page) override {
    calls.push_back("setOutputCodePage(" + std::to_string(page) + ")");
    codePage = page;
    return true;
  }
  bool inputMode(HANDLE, DWORD& mode) override {
    mode = inputModeNow;
    return true;
  }
  bool setInputMode(HANDLE, DWORD mode) override {
    inputModeNow = mode;
    return true;
  }
  Wait waitForInput(HANDLE, DWORD timeoutMs) override {
    ++waits;
    if (records.empty() && timeoutMs != 0 && !later.empty()) {
      for (const INPUT_RECORD& record : later.front()) {
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
          const COORD size = record.Event.WindowBufferSizeEvent.dwSize;
          resizeBuffers(static_cast<size_t>(size.X), static_cast<size_t>(size.Y));
        }
        records.push_back(record);
      }
      later.pop_front();
    }
    if (!records.empty()) return Wait::kReady;
    if (timeoutMs == INFINITE) return Wait::kFailed;
    return Wait::kTimeout;
  }
  bool readInput(HANDLE, INPUT_RECORD* out, DWORD capacity, DWORD& count) override {
    count = 0;
    while (count < capacity && !records.empty()) {
      out[count++] = records.front();
      records.pop_front();
    }
    return true;
  }
  void flushInput(HANDLE) override {
    calls.push_back("flushInput");
    records.clear();
  }

  // ---- For the tests ----
  static INPUT_RECORD keyRecord(WORD virtualKey, wchar_t character, DWORD state = 0,
                                bool down = true) {
    INPUT_RECORD record = {};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.dwControlKeyState = state;
    return record;
  }
  // A key pressed and let go.
  void press(WORD virtualKey, wchar_t character = 0, DWORD state = 0) {
    records.push_back(keyRecord(virtualKey, character, state, true));
    records.push_back(keyRecord(virtualKey, character, state, false));
  }
  // A key pressed and let go after a wait: one batch of `later` for each.
  void pressLater(WORD virtualKey, wchar_t character = 0, DWORD state = 0) {
    later.push_back({keyRecord(virtualKey, character, state, true),
                     keyRecord(virtualKey, character, state, false)});
  }
  // The window (and with it every buffer, as a window-sized buffer follows it) changes size,
  // now or after a wait.
  void resize(size_t columns, size_t rows) {
    resizeBuffers(columns, rows);
    records.push_back(resizeRecord(columns, rows));
  }
  void resizeLater(size_t columns, size_t rows) { later.push_back({resizeRecord(columns, rows)}); }
  void resizeBuffers(size_t columns, size_t rows) {
    columns_ = columns;
    rows_ = rows;
    for (auto& [handle, buffer] : buffers) {
      Buffer resized = blank(columns, rows);
      for (size_t row = 0; row < std::min(rows, buffer.rows); ++row) {
        for (size_t column = 0; column < std::min(columns, buffer.columns); ++column) {
          resized.cells[row * columns + column] = buffer.cells[row * buffer.columns + column];
        }
      }
      resized.cursor = buffer.cursor;
      resized.attribute = buffer.attribute;
      resized.cursorVisible = buffer.cursorVisible;
      buffer = resized;
    }
  }
  static INPUT_RECORD resizeRecord(size_t columns, size_t rows) {
    INPUT_RECORD record = {};
    record.EventType = WINDOW_BUFFER_SIZE_EVENT;
    record.Event.WindowBufferSizeEvent.dwSize = {static_cast<SHORT>(columns),
                                                 static_cast<SHORT>(rows)};
    return record;
  }

  // A row of cells as UTF-8 text, a wide character once, trailing blanks cut.
  static std::string text(const CHAR_INFO* cells, size_t count) {
    std::string row;
    for (size_t i = 0; i < count; ++i) {
      if ((cells[i].Attributes & COMMON_LVB_TRAILING_BYTE) != 0) continue;
      appendUtf8(cells[i].Char.UnicodeChar, row);
    }
    return row.erase(row.find_last_not_of(' ') + 1);
  }
  // A row of cells as one letter per cell for its colour: r g y for 12, 10, 14, "." for 7,
  // "?" for anything else.
  static std::string colours(const CHAR_INFO* cells, size_t count) {
    std::string row;
    for (size_t i = 0; i < count; ++i) {
      switch (cells[i].Attributes & 0xFF) {
        case 12:
          row += 'r';
          break;
        case 10:
          row += 'g';
          break;
        case 14:
          row += 'y';
          break;
        case 7:
          row += '.';
          break;
        default:
          row += '?';
      }
    }
    return row;
  }
  std::string rowText(HANDLE buffer, size_t row) const {
    const Buffer& shown = buffers.at(buffer);
    return text(&shown.cells[row * shown.columns], shown.columns);
  }
  std::string rowColours(HANDLE buffer, size_t row) const {
    const Buffer& shown = buffers.at(buffer);
    return colours(&shown.cells[row * shown.columns], shown.columns);
  }
  // Every row of a buffer's text, blank rows at the end left out.
  std::vector<std::string> screenText(HANDLE buffer) const {
    std::vector<std::string> rows;
    for (size_t row = 0; row < buffers.at(buffer).rows; ++row) rows.push_back(rowText(buffer, row));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }
  HANDLE ownBuffer() const {
    for (const auto& [handle, buffer] : buffers) {
      if (handle != output()) return handle;
    }
    return nullptr;
  }

  std::map<HANDLE, Buffer> buffers;
  HANDLE active = nullptr;
  UINT codePage;
  DWORD inputModeNow = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                       ENABLE_MOUSE_INPUT | ENABLE_INSERT_MODE;
  std::deque<INPUT_RECORD> records;             // there at once
  std::deque<std::vector<INPUT_RECORD>> later;  // each batch there after one more wait
  std::vector<std::string> calls;
  std::vector<std::vector<CHAR_INFO>> drawn;  // every writeCells, as given
  std::vector<COORD> drawnSizes;
  int waits = 0;
  bool canCreateBuffers = true;
  bool failWrites = false;

 private:
  static Buffer blank(size_t columns, size_t rows) {
    Buffer made;
    made.columns = columns;
    made.rows = rows;
    CHAR_INFO space;
    space.Char.UnicodeChar = L' ';
    space.Attributes = 7;
    made.cells.assign(columns * rows, space);
    return made;
  }

  static void appendUtf8(wchar_t character, std::string& out) {
    const auto code = static_cast<unsigned>(character);
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  static void newLine(Buffer& buffer) {
    buffer.cursor.X = 0;
    if (static_cast<size_t>(buffer.cursor.Y) + 1 < buffer.rows) {
      ++buffer.cursor.Y;
      return;
    }
    // The bottom: everything moves up a row.
    buffer.cells.erase(buffer.cells.begin(), buffer.cells.begin() + buffer.columns);
    CHAR_INFO space;
    space.Char.UnicodeChar = L' ';
    space.Attributes = 7;
    buffer.cells.resize(buffer.columns * buffer.rows, space);
  }

  static void put(Buffer& buffer, wchar_t character) {
    if (character == L'\r') {
      buffer.cursor.X = 0;
      return;
    }
    if (character == L'\n') {
      newLine(buffer);
      return;
    }
    const size_t width = utf8CharacterColumns(static_cast<char32_t>(character)) == 2 ? 2 : 1;
    if (static_cast<size_t>(buffer.cursor.X) + width > buffer.columns) newLine(buffer);
    for (size_t half = 0; half < width; ++half) {
      CHAR_INFO& cell = buffer.cells[static_cast<size_t>(buffer.cursor.Y) * buffer.columns +
                                     static_cast<size_t>(buffer.cursor.X)];
      cell.Char.UnicodeChar = character;
      cell.Attributes = buffer.attribute;
      if (width == 2) {
        cell.Attributes |= half == 0 ? COMMON_LVB_LEADING_BYTE : COMMON_LVB_TRAILING_BYTE;
      }
      ++buffer.cursor.X;
    }
    // A console without delayed wrap goes to the next line as soon as a line is full.
    if (static_cast<size_t>(buffer.cursor.X) == buffer.columns) newLine(buffer);
  }

  size_t columns_;
  size_t rows_;
};

#endif  // STANDINGS_TESTS_FAKE_WIN32_CONSOLE_H_
