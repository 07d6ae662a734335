// The console calls of the Windows console layer, behind an interface: the system's console
// passes each one on; a test puts a fake console in its place, which records what the
// program asked for and keeps the cells a person would see. Only the calls the layer makes
// are here, each in the shape the layer needs.
#ifndef STANDINGS_CONSOLE_WIN32_CONSOLE_API_H_
#define STANDINGS_CONSOLE_WIN32_CONSOLE_API_H_

#include <windows.h>

#include <string_view>

class Win32ConsoleApi {
 public:
  virtual ~Win32ConsoleApi() = default;

  // True when `handle` is a console's input or screen buffer, not a file, pipe or device.
  virtual bool isConsole(HANDLE handle) = 0;

  // ---- Screen buffers ----
  // A new screen buffer, the size of the console's window; INVALID_HANDLE_VALUE on failure.
  virtual HANDLE createScreenBuffer() = 0;
  virtual void closeScreenBuffer(HANDLE buffer) = 0;
  // Makes `buffer` the one the console shows.
  virtual bool setActiveScreenBuffer(HANDLE buffer) = 0;
  virtual bool screenBufferInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFO& info) = 0;
  virtual bool hideCursor(HANDLE buffer) = 0;
  // Writes `cells`, `size.X` by `size.Y` of them row after row, over `region` of `buffer`.
  virtual bool writeCells(HANDLE buffer, const CHAR_INFO* cells, COORD size, SMALL_RECT region) = 0;
  // The attribute of the text written at the cursor from now on.
  virtual bool setTextAttribute(HANDLE buffer, WORD attribute) = 0;
  // Writes `text` at the cursor and moves the cursor on, as a program's output does.
  virtual bool writeText(HANDLE buffer, std::wstring_view text) = 0;

  // ---- The output code page ----
  virtual UINT outputCodePage() = 0;
  virtual bool setOutputCodePage(UINT codePage) = 0;

  // ---- Input ----
  virtual bool inputMode(HANDLE input, DWORD& mode) = 0;
  virtual bool setInputMode(HANDLE input, DWORD mode) = 0;
  enum class Wait { kReady, kTimeout, kFailed };
  // Waits up to `timeoutMs` (INFINITE: without limit) for an input record to read.
  virtual Wait waitForInput(HANDLE input, DWORD timeoutMs) = 0;
  // Reads the records waiting, up to `capacity`; waits only when there is none.
  virtual bool readInput(HANDLE input, INPUT_RECORD* records, DWORD capacity, DWORD& count) = 0;
  // Drops every record not yet read.
  virtual void flushInput(HANDLE input) = 0;
};

// The console the process is attached to.
Win32ConsoleApi& systemConsole();

#endif  // STANDINGS_CONSOLE_WIN32_CONSOLE_API_H_
