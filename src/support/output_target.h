// Where the program's output goes when it is not the screen: standard output as bytes, and
// files written as careful tools write them. One implementation per OS
// (output_target_posix.cpp, output_target_win32.cpp).
//
// A file is written according to what stands at its path, links followed:
//   - nothing, or a regular file: a new file beside it (same folder, a name of its own that
//     nothing else has, ending in ".tmp") takes the bytes and, once complete and on the disk,
//     is renamed over the path; so a failure leaves the path as it was. A file replaced so
//     keeps its permissions (and, where the OS lets the program, its owner); a file whose
//     owner may not write it is refused, as is a read-only file on Windows. A symbolic link
//     is followed: the file it names is replaced, the link stays.
//   - a folder: refused.
//   - anything else (a named pipe, a device, a terminal): written in place, as a shell's
//     redirection would, since replacing it would break what it is for.
// The temporary file is removed when the write fails or is given up, and when the program
// is ended by Ctrl-C, SIGTERM or SIGHUP while it is written (on Windows the OS removes it
// when the program ends in any way before it is complete).
#ifndef STANDINGS_SUPPORT_OUTPUT_TARGET_H_
#define STANDINGS_SUPPORT_OUTPUT_TARGET_H_

#include <cstdio>
#include <memory>
#include <string>

// Standard output set up for bytes (no line end translation) and for a reader that may go
// away: such a write then fails (see readerWentAway) rather than killing the process.
std::FILE* binaryStandardOutput();

// True when `error`, the errno of a failed write to standard output, says that its reader
// went away (a pipe closed early, as `head` closes it), which is no fault.
bool readerWentAway(int error);

// True when standard output is a terminal (on Windows: a console), where texts from the
// contest must not reach as they are.
bool standardOutputIsTerminal();

// True when the two paths (as the program holds paths: UTF-8 on Windows) name one existing
// file, links followed: the same device and file number (volume and file index on Windows).
bool sameFile(const std::string& a, const std::string& b);

class OutputTarget {
 public:
  // Opens `path` for writing as described above; null with `reason` (a few words, as
  // strerror gives them) when it cannot be.
  static std::unique_ptr<OutputTarget> open(const std::string& path, std::string& reason);

  // Gives up the write if it was not committed: a temporary file is removed.
  virtual ~OutputTarget() = default;
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  // Where the bytes go.
  virtual std::FILE* stream() = 0;

  // Makes what was written the file's: flushed, and the temporary file given the replaced
  // file's permissions, put on the disk and renamed over the path. False with `reason` when
  // that fails; the path is then as it was (what was written in place stays written).
  virtual bool commit(std::string& reason) = 0;

 protected:
  OutputTarget() = default;
};

#endif  // STANDINGS_SUPPORT_OUTPUT_TARGET_H_
