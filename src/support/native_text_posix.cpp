/*
 * Implements the native text calls for POSIX, where texts pass as the bytes they are: argv after
 * its name, paths given to fopen unchanged, error lines written raw.
 */
#include <cstdio>

#include "support/native_text.h"

std::vector<std::string> programArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

std::filesystem::path nativePath(const std::string& path) { return std::filesystem::path(path); }

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

void writeErrorLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}
