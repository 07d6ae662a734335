// A file read as it grows, and the signs that it was cut short or replaced: what a growing
// file source (growing_file_source.h) asks of the OS. One implementation per OS:
// watched_file_posix.cpp (device and inode), watched_file_win32.cpp (volume and file index).
#ifndef STANDINGS_INPUT_WATCHED_FILE_H_
#define STANDINGS_INPUT_WATCHED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class WatchedFile {
 public:
  // Opens the regular file at `path` for reading, shared with its writer; null with `error`
  // set ("No such file or directory") when it cannot be.
  static std::unique_ptr<WatchedFile> open(const std::string& path, std::string& error);
  virtual ~WatchedFile() = default;

  // Up to `room` bytes from `offset`: the count, 0 at the end for now, -1 with `error` set
  // when reading failed.
  virtual int64_t readAt(uint64_t offset, char* into, std::size_t room, std::string& error) = 0;
  // The open file's size now.
  virtual uint64_t size() = 0;
  // The path names another file than the one open (replaced, a new one renamed over it);
  // false while it names none.
  virtual bool replaced() = 0;
};

#endif  // STANDINGS_INPUT_WATCHED_FILE_H_
