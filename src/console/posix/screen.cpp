/*
 * Sends whole screens to a POSIX descriptor: handOver passes each block to writeAll and keeps the
 * errno of a failed write for error(), and setColour adds an ANSI colour sequence only when
 * colours are on.
 */
#include "console/posix/screen.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "console/ansi_frame.h"

bool writeAll(int fd, std::string_view bytes, int waitMs) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      // A zero from poll means waitMs passed with no room; ETIMEDOUT gives the caller a reason.
      if (poll(&ready, 1, waitMs) == 0) {
        errno = ETIMEDOUT;
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

bool PosixScreen::handOver(std::string_view bytes) {
  if (writeAll(fd_, bytes)) return true;
  error_ = errno;
  return false;
}

void PosixScreen::setColour(Colour colour, std::string& pending) {
  if (mode_.colours) pending.append(ansiColour(colour));
}
