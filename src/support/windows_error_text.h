// The words Windows has for an error code, for messages: its message table's text without
// the line break and full stop it ends with. Windows only (the _win32 files use it).
#ifndef STANDINGS_SUPPORT_WINDOWS_ERROR_TEXT_H_
#define STANDINGS_SUPPORT_WINDOWS_ERROR_TEXT_H_

#include <cstdint>
#include <string>

// "Windows error N" where the table has no words for it.
std::string windowsErrorText(uint32_t error);

#endif  // STANDINGS_SUPPORT_WINDOWS_ERROR_TEXT_H_
