// A growing file on POSIX: read with pread, told apart from its replacement by device and
// inode.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "input/watched_file.h"

namespace {

// Keeps the descriptor with the device and inode that fstat gave at open, the pair replaced()
// compares against.
class PosixWatchedFile : public WatchedFile {
 public:
  PosixWatchedFile(int fd, const struct stat& about, std::string path)
      : fd_(fd), device_(about.st_dev), inode_(about.st_ino), path_(std::move(path)) {}
  ~PosixWatchedFile() override { close(fd_); }
  // Not copyable, so the descriptor is closed once, by its one owner.
  PosixWatchedFile(const PosixWatchedFile&) = delete;
  PosixWatchedFile& operator=(const PosixWatchedFile&) = delete;

  int64_t readAt(uint64_t offset, char* into, std::size_t room, std::string& error) override {
    while (true) {
      // pread takes the offset on each call and leaves the descriptor's own position alone; it
      // returns 0 once offset reaches the end.
      const ssize_t got = pread(fd_, into, room, static_cast<off_t>(offset));
      if (got >= 0) return got;
      // An interrupted read is tried again rather than reported.
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      return -1;
    }
  }

  uint64_t size() override {
    struct stat about {};
    return fstat(fd_, &about) == 0 ? static_cast<uint64_t>(about.st_size) : 0;
  }

  bool replaced() override {
    struct stat about {};
    // stat follows the path as it is now, so a file renamed over it shows another device or inode.
    if (stat(path_.c_str(), &about) != 0) return false;
    return about.st_dev != device_ || about.st_ino != inode_;
  }

 private:
  int fd_;
  dev_t device_;
  ino_t inode_;
  std::string path_;
};

}  // namespace

std::unique_ptr<WatchedFile> WatchedFile::open(const std::string& path, std::string& error) {
  // Not blocking: a FIFO named here must not hold the open until a writer comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  struct stat about {};
  if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
    // A failed fstat leaves about zeroed, so the error reads not a regular file.
    error = S_ISDIR(about.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixWatchedFile>(fd, about, path);
}
