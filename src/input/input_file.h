// An input named on the command line, opened for reading its bytes: a regular file or a pipe
// (`standings <(zcat log.gz)`, a FIFO, /dev/stdin). Whatever else the path names (a folder, a
// device, nothing) cannot be read: a device would be opened for nothing, and some never end.
#ifndef STANDINGS_INPUT_INPUT_FILE_H_
#define STANDINGS_INPUT_INPUT_FILE_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "support/byte_source.h"

class InputFile {
 public:
  // Throws LoadError (status 2, "cannot read 'PATH': REASON") when `path` names no regular
  // file or pipe, or cannot be opened. A named pipe is opened as it is: that waits for its
  // writer.
  static std::unique_ptr<InputFile> open(const std::string& path);

  // Its bytes from the start; for a regular file, its size is what the source expects.
  ByteSource& source() { return source_; }
  const std::string& path() const { return path_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  InputFile(std::string path, std::FILE* file, uint64_t size)
      : path_(std::move(path)), file_(file), source_(file, size) {}

  std::string path_;
  std::unique_ptr<std::FILE, Closer> file_;
  FileByteSource source_;
};

#endif  // STANDINGS_INPUT_INPUT_FILE_H_
