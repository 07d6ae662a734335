// The password prompt on the Windows console (CONIN$ and CONOUT$, whatever standard input
// and output are): a line read with echo off, the input mode given back on every way out,
// Ctrl+C and Ctrl+Break and the closing of the window included.
#include <windows.h>

#include <string>

#include "console/password_prompt.h"

namespace {

constexpr std::size_t kLongestPassword = 4096;

// What the control handler gives back, on the console's own thread.
HANDLE promptInput = INVALID_HANDLE_VALUE;
DWORD originalMode = 0;
volatile LONG echoIsOff = 0;

void echoBack() {
  if (InterlockedExchange(&echoIsOff, 0) != 0) SetConsoleMode(promptInput, originalMode);
}

BOOL WINAPI onControl(DWORD) {
  echoBack();
  // Not handled: the program ends as it would have.
  return FALSE;
}

std::wstring wideOf(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
  return wide;
}

std::string utf8Of(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], size,
                      nullptr, nullptr);
  return text;
}

void writeConsole(HANDLE output, const std::wstring& text) {
  DWORD written = 0;
  WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Reads one line: false when the input ended before its line end.
bool readLine(HANDLE input, std::wstring& line) {
  while (true) {
    wchar_t buffer[256];
    DWORD got = 0;
    if (!ReadConsoleW(input, buffer, 256, &got, nullptr) || got == 0) return false;
    for (DWORD i = 0; i < got; ++i) {
      if (buffer[i] == L'\r') continue;
      if (buffer[i] == L'\n') return true;
      // Ctrl+Z at the start of a line: the end of input, as the console has it.
      if (buffer[i] == 0x1A && line.empty()) return false;
      if (line.size() < kLongestPassword) line += buffer[i];
    }
  }
}

HANDLE openConsoleFile(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

std::optional<std::string> askPassword(const std::string& prompt) {
  const HANDLE input = openConsoleFile(L"CONIN$");
  const HANDLE output = openConsoleFile(L"CONOUT$");
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(input, &mode)) {
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    return std::nullopt;
  }
  promptInput = input;
  originalMode = mode;
  SetConsoleCtrlHandler(onControl, TRUE);
  if (SetConsoleMode(input, (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) &
                                ~static_cast<DWORD>(ENABLE_ECHO_INPUT))) {
    InterlockedExchange(&echoIsOff, 1);
  }
  writeConsole(output, wideOf(prompt));
  std::wstring line;
  const bool whole = readLine(input, line);
  echoBack();
  SetConsoleCtrlHandler(onControl, FALSE);
  writeConsole(output, L"\r\n");
  CloseHandle(input);
  CloseHandle(output);
  if (!whole) return std::nullopt;
  return utf8Of(line);
}
