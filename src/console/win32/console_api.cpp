/*
 * Implements Win32ConsoleApi with the real Win32 console calls, turning each nonzero result into
 * true and each failure into false. systemConsole returns one shared instance, created on its
 * first call and kept for the life of the program. Screen buffers are created as text-mode
 * buffers, readable and writable, and closed with CloseHandle.
 */
#include "console/win32/console_api.h"

namespace {

class SystemConsole : public Win32ConsoleApi {
 public:
  bool isConsole(HANDLE handle) override {
    // Only a console handle has a console mode; files, pipes and the null device fail here.
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
  }

  HANDLE createScreenBuffer() override {
    return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     CONSOLE_TEXTMODE_BUFFER, nullptr);
  }

  void closeScreenBuffer(HANDLE buffer) override { CloseHandle(buffer); }

  bool setActiveScreenBuffer(HANDLE buffer) override {
    return SetConsoleActiveScreenBuffer(buffer) != 0;
  }

  bool screenBufferInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFO& info) override {
    return GetConsoleScreenBufferInfo(buffer, &info) != 0;
  }

  bool hideCursor(HANDLE buffer) override {
    CONSOLE_CURSOR_INFO cursor;
    // The current cursor info is read first so that only its visibility changes and its size is
    // kept.
    if (!GetConsoleCursorInfo(buffer, &cursor)) return false;
    cursor.bVisible = FALSE;
    return SetConsoleCursorInfo(buffer, &cursor) != 0;
  }

  bool writeCells(HANDLE buffer, const CHAR_INFO* cells, COORD size, SMALL_RECT region) override {
    // The cells are read from their own top-left corner; the API also narrows `region` to the
    // rectangle actually written.
    return WriteConsoleOutputW(buffer, cells, size, COORD{0, 0}, &region) != 0;
  }

  bool setTextAttribute(HANDLE buffer, WORD attribute) override {
    return SetConsoleTextAttribute(buffer, attribute) != 0;
  }

  bool writeText(HANDLE buffer, std::wstring_view text) override {
    while (!text.empty()) {
      DWORD written = 0;
      const auto size = static_cast<DWORD>(text.size());
      // A write of zero characters counts as a failure, since retrying it would loop for ever.
      if (!WriteConsoleW(buffer, text.data(), size, &written, nullptr) || written == 0) {
        return false;
      }
      // Clamped so that a count above the request cannot step past the end of the view.
      text.remove_prefix(written < size ? written : size);
    }
    return true;
  }

  UINT outputCodePage() override { return GetConsoleOutputCP(); }
  bool setOutputCodePage(UINT codePage) override { return SetConsoleOutputCP(codePage) != 0; }

  bool inputMode(HANDLE input, DWORD& mode) override { return GetConsoleMode(input, &mode) != 0; }
  bool setInputMode(HANDLE input, DWORD mode) override { return SetConsoleMode(input, mode) != 0; }

  Wait waitForInput(HANDLE input, DWORD timeoutMs) override {
    switch (WaitForSingleObject(input, timeoutMs)) {
      case WAIT_OBJECT_0:
        return Wait::kReady;
      case WAIT_TIMEOUT:
        return Wait::kTimeout;
      // WAIT_FAILED and an abandoned wait both end up here.
      default:
        return Wait::kFailed;
    }
  }

  bool readInput(HANDLE input, INPUT_RECORD* records, DWORD capacity, DWORD& count) override {
    // Zeroed first so that the count is 0 even when the read fails.
    count = 0;
    return ReadConsoleInputW(input, records, capacity, &count) != 0;
  }

  void flushInput(HANDLE input) override { FlushConsoleInputBuffer(input); }
};

}  // namespace

Win32ConsoleApi& systemConsole() {
  // A function-local static, built once on the first call even if several threads call it at once.
  static SystemConsole console;
  return console;
}
