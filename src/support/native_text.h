// Texts between the program and its OS. The program holds paths and arguments as UTF-8 (or,
// on POSIX, as the bytes they are); Windows takes and gives them as UTF-16 through its wide
// API, where the narrow one would pass them through the ANSI code page and lose every letter
// it lacks (a Cyrillic file name under a Western code page).
#ifndef STANDINGS_SUPPORT_NATIVE_TEXT_H_
#define STANDINGS_SUPPORT_NATIVE_TEXT_H_

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The program's arguments after its name: on Windows from the wide command line, as UTF-8;
// elsewhere argv as it is.
std::vector<std::string> programArguments(int argc, char** argv);

// A path given as the program holds it.
std::filesystem::path nativePath(const std::string& path);

// Opens `path` for reading bytes, as fopen(path, "rb"); null with errno set on failure.
std::FILE* openForReading(const std::string& path);

// Writes one line (without its line end) to standard error: on a Windows console in the
// console's own characters, elsewhere the bytes as they are.
void writeErrorLine(const std::string& line);

#endif  // STANDINGS_SUPPORT_NATIVE_TEXT_H_
