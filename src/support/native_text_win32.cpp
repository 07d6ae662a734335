/*
 * Implements the native text calls for Windows by converting between UTF-8 and UTF-16: arguments
 * come from the wide command line, paths and fopen use the UTF-16 form, and error lines reach a
 * console as UTF-16. Each conversion helper sizes its output with a first call and fills it with a
 * second.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cerrno>
#include <cstdio>

#include "support/native_text.h"

namespace {

std::string utf8Of(const wchar_t* text, int length) {
  if (length == 0) return std::string();
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  // A failed sizing call returns 0, so the result is then empty rather than of a negative size.
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::wstring wideOf(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int chars = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring out(static_cast<size_t>(chars > 0 ? chars : 0), L'\0');
  if (chars > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), chars);
  return out;
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  // If the wide command line cannot be split, argv is used as the C runtime gave it.
  if (wide == nullptr) {
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
  }
  for (int i = 1; i < count; ++i) args.push_back(utf8Of(wide[i], static_cast<int>(wcslen(wide[i]))));
  LocalFree(wide);
  return args;
}

std::filesystem::path nativePath(const std::string& path) {
  return std::filesystem::path(wideOf(path));
}

std::FILE* openForReading(const std::string& path) {
  return _wfopen(wideOf(path).c_str(), L"rb");
}

void writeErrorLine(const std::string& line) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails when standard error is a file or a pipe; the bytes then go out unchanged.
  if (error != INVALID_HANDLE_VALUE && GetConsoleMode(error, &mode)) {
    // The console shows UTF-16 whatever its code page.
    const std::wstring wide = wideOf(line + "\n");
    DWORD written = 0;
    WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}
