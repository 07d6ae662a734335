// A pipe, FIFO or standard input on POSIX: poll(2) on it and on a wake pipe of the source's
// own, which stop() writes to.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "input/stream_source.h"

namespace {

class DescriptorSource : public LiveSource {
 public:
  // `fd` -1: `path` is opened at the first read.
  DescriptorSource(int fd, std::string path, std::string name, const LiveOptions& options)
      : LiveSource(options.onChange), fd_(fd), owned_(fd < 0), path_(std::move(path)),
        name_(std::move(name)) {
    if (pipe(wake_) == 0) {
      for (int end : wake_) {
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);
      }
    }
  }
  ~DescriptorSource() override {
    if (owned_ && fd_ >= 0) close(fd_);
    for (int end : wake_) {
      if (end >= 0) close(end);
    }
  }

 protected:
  std::size_t next(char* into, std::size_t room) override;
  void interrupt() override {
    if (wake_[1] < 0) return;
    const ssize_t ignored = write(wake_[1], "s", 1);
    (void)ignored;
  }

 private:
  std::size_t failReading(int error) { return fail("cannot read " + name_ + ": " + std::strerror(error)); }

  int fd_;
  bool owned_;
  std::string path_;
  std::string name_;  // for messages: 'PATH', or standard input
  int wake_[2] = {-1, -1};
};

std::size_t DescriptorSource::next(char* into, std::size_t room) {
  if (fd_ < 0) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer beyond the reach of stop().
    fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return failReading(errno);
  }
  setStatus({LiveState::kLive, 0});
  while (true) {
    if (stopRequested()) return end();
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const int ready = poll(fds, wake_[0] >= 0 ? 2 : 1, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return failReading(errno);
    }
    if (fds[0].revents == 0) continue;  // the wake pipe: stop() was called
    const ssize_t got = ::read(fd_, into, room);
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == 0) return end();
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    return failReading(errno);
  }
}

}  // namespace

std::unique_ptr<LiveSource> openStandardInput(const LiveOptions& options) {
  auto source = std::make_unique<DescriptorSource>(STDIN_FILENO, "-", "standard input", options);
  return source;
}

std::unique_ptr<LiveSource> openStream(const std::string& path, const LiveOptions& options) {
  return std::make_unique<DescriptorSource>(-1, path, "'" + path + "'", options);
}
