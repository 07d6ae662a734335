/*
 * Asks the message table for the error's words in a buffer the system allocates, frees that
 * buffer, then strips trailing line breaks, spaces and full stops.
 */
#include <windows.h>

#include "support/windows_error_text.h"

std::string windowsErrorText(uint32_t error) {
  char* words = nullptr;
  const DWORD size = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, error, 0, reinterpret_cast<char*>(&words), 0, nullptr);
  std::string text = size > 0 ? std::string(words, size) : std::string();
  if (words != nullptr) LocalFree(words);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                           text.back() == '.')) {
    text.pop_back();
  }
  // A failed lookup, or text left empty by the strip, falls back to the number.
  return text.empty() ? "Windows error " + std::to_string(error) : text;
}
