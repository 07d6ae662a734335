// Where the exports go: standard output, as bytes (no line end translation, a reader that
// went away a failed write rather than a killed process), or a file, written as
// support/output_target.h tells: a regular file is replaced whole or not at all (written
// beside it under another name, then renamed over it, so that a failure leaves no partial
// file behind), a pipe or a device is written in place.
#ifndef STANDINGS_APP_OUTPUT_FILE_H_
#define STANDINGS_APP_OUTPUT_FILE_H_

#include <functional>
#include <ostream>
#include <string>

using StreamWriter = std::function<void(std::ostream&)>;

// True when all of it was written, or when the reader went away before (a pipe closed early,
// as `head` closes it), which is no fault and nothing to tell; otherwise `reason` says why,
// in a few words.
bool writeStandardOutput(const StreamWriter& write, std::string& reason);

// True when `path` (as the program holds paths: UTF-8 on Windows, see support/native_text.h)
// now holds all of it; otherwise `reason` says why, and a regular file at `path` is as it
// was.
bool writeFileWhole(const std::string& path, const StreamWriter& write, std::string& reason);

#endif  // STANDINGS_APP_OUTPUT_FILE_H_
