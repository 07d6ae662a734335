#include "console/posix/console_io.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "console/posix/terminal.h"
#include "console/ansi_frame.h"

namespace {

// How long a lone Esc waits for the rest of an escape sequence. Terminals send a sequence in
// one write, but over a slow link its bytes can arrive tens of milliseconds apart; a person
// cannot type that fast. ESCDELAY (milliseconds, as curses reads it) can change it.
constexpr int kDefaultEscapeWaitMs = 100;

int escapeWaitMs() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr || *value == '\0') return kDefaultEscapeWaitMs;
  char* end = nullptr;
  const long ms = std::strtol(value, &end, 10);
  if (*end != '\0' || ms < 0 || ms > 10000) return kDefaultEscapeWaitMs;
  return static_cast<int>(ms);
}

bool dumbTerminal() {
  const char* term = std::getenv("TERM");
  return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

bool coloursWanted() {
  const char* noColor = std::getenv("NO_COLOR");
  return noColor == nullptr || noColor[0] == '\0';
}

// A screen of a large contest is megabytes: through a pipe of the usual 64 KiB, every block
// would wait for the reader to take the one before. A pipe of a megabyte (what an ordinary
// user may ask for) lets a screen go on while the reader catches up. Anything else is left
// as it is.
void widenPipe(int fd) {
#ifdef F_SETPIPE_SZ
  struct stat about {};
  if (fstat(fd, &about) == 0 && S_ISFIFO(about.st_mode)) fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
  (void)fd;
#endif
}

int64_t nowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// The printable rule and the column widths of names follow the user's locale.
LocaleCharset userLocale() {
  std::setlocale(LC_CTYPE, "");
  return LocaleCharset();
}

}  // namespace

PosixConsoleIo::PosixConsoleIo(ConsoleUse use, int keys, bool ownsKeys)
    : keyFd_(keys),
      ownsKeys_(ownsKeys),
      charset_(userLocale()),
      outputTerminal_(isatty(STDOUT_FILENO) == 1),
      colours_(outputTerminal_ && !dumbTerminal() && coloursWanted()),
      screen_(STDOUT_FILENO,
              outputTerminal_ ? PosixScreenMode{colours_, &charset_} : PosixScreenMode{}),
      escapeWait_(escapeWaitMs()) {
  // A reader that went away shows up as a failed write, not as a killed process.
  ::signal(SIGPIPE, SIG_IGN);

  const bool inputTerminal = use == ConsoleUse::kReplay && keyFd_ >= 0 && isatty(keyFd_) == 1;
  // No terminal to take the keys from: as from a pipe that has ended.
  inputEnded_ = keyFd_ < 0;
  fullScreen_ = outputTerminal_ && !dumbTerminal() && use == ConsoleUse::kReplay;
  if (!outputTerminal_) widenPipe(STDOUT_FILENO);
  // Before the first change to the terminal.
  if (inputTerminal || outputTerminal_) {
    installSignalHandlers(use == ConsoleUse::kReplay);
    handlers_ = true;
  }
  beginTerminalUse();
  if (colours_) noteColours();
  withSignalsBlocked([&] {
    if (inputTerminal) keysFromTerminal_ = enterRawMode(keyFd_);
    if (fullScreen_) enterFullScreen();
  });
}

PosixConsoleIo::~PosixConsoleIo() {
  finish();
  if (ownsKeys_ && keyFd_ >= 0) close(keyFd_);
  for (const int fd : wakePipe_) {
    if (fd >= 0) close(fd);
  }
}

std::function<void()> PosixConsoleIo::waker() {
  if (wakePipe_[0] < 0) {
    if (pipe(wakePipe_) != 0) return {};
    for (const int fd : wakePipe_) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  return [this] {
    if (!woken_.exchange(true)) {
      const char byte = 1;
      // Full only with a byte in it already, which wakes the wait as well.
      (void)!write(wakePipe_[1], &byte, 1);
    }
  };
}

std::string PosixConsoleIo::failure() const {
  const int error = screen_.failed() ? screen_.error() : frameError_;
  if (!failed() || error == 0 || error == EPIPE) return std::string();
  return std::strerror(error);
}

bool PosixConsoleIo::readerWentAway() const {
  return failed() && (screen_.failed() ? screen_.error() : frameError_) == EPIPE;
}

void PosixConsoleIo::enterFullScreen() {
  if (!enterAlternateScreen()) outputFailed_ = true;
}

Window PosixConsoleIo::window() const {
  winsize size{};
  Window window;  // 24 x 80 when the terminal does not say
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    window.rows = size.ws_row;
    window.columns = size.ws_col;
  }
  return window;
}

void PosixConsoleIo::showFrame(const std::vector<ScreenLine>& frame, Window window) {
  if (outputFailed_) return;
  if (!writeAll(STDOUT_FILENO, ansiFrame(frame, window, colours_))) {
    outputFailed_ = true;
    frameError_ = errno;
  }
  keepLastView(ansiLastView(frame, window, colours_));
}

void PosixConsoleIo::finish() {
  if (terminalRestored()) return;
  screen_.flush();
  withSignalsBlocked([] { restoreTerminal(); });
}

// Returns true when everything must be drawn again: after Ctrl-Z and fg (or any stop and
// continue), with the terminal taken again.
bool PosixConsoleIo::handleSignals() {
  if (!handlers_) return false;
  const NotedSignals noted = takeNotedSignals();
  resized_ = resized_ || noted.resized;
  if (noted.stop) {
    stopForTheShell();
    // The continue that woke the process is this one, not another to handle again.
    resized_ = takeNotedSignals().resized || resized_;
    // The shell may have changed the mode while we were stopped: it is the new original.
    withSignalsBlocked([this] {
      releaseTerminal();
      if (keysFromTerminal_) enterRawMode(keyFd_);
      if (colours_) noteColours();
      if (fullScreen_) enterFullScreen();
    });
    // Only the view draws again; whole screens to a file would each add one.
    return fullScreen_;
  }
  if (!noted.continued) return false;
  // A continue with no stop of ours before it (a kill -STOP, or a stray one): the view is
  // drawn again in place, the mode made raw again, and no key typed ahead is lost.
  withSignalsBlocked([this] {
    if (keysFromTerminal_) keepRawMode();
  });
  return fullScreen_;
}

ConsoleEvent PosixConsoleIo::nextEvent(int timeoutMs) {
  const int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  while (true) {
    if (handleSignals()) return {ConsoleEvent::Kind::kResume};
    if (resized_) {
      resized_ = false;
      if (fullScreen_) return {ConsoleEvent::Kind::kResize};
    }
    // Keys already read would each cost a redraw that nobody can see.
    if (failed()) return {ConsoleEvent::Kind::kEnd};
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return {ConsoleEvent::Kind::kKey, key};
    }
    if (wakePipe_[0] >= 0 && woken_.load()) {
      char bytes[16];
      while (read(wakePipe_[0], bytes, sizeof bytes) > 0) {
      }
      woken_.store(false);
      return {ConsoleEvent::Kind::kWake};
    }
    if (inputEnded_) return {ConsoleEvent::Kind::kEnd};
    const int remaining =
        deadline < 0 ? -1 : static_cast<int>(std::max<int64_t>(deadline - nowMs(), 0));
    const ConsoleEvent event = readInput(remaining);
    if (event.kind == ConsoleEvent::Kind::kTimeout) return event;
  }
}

// Reads what input there is, waiting up to `timeoutMs`; kTimeout when the time has passed,
// otherwise kKey to have the caller look again (the keys read, if any, are queued).
ConsoleEvent PosixConsoleIo::readInput(int timeoutMs) {
  // An ESC that began a sequence is the Esc key once the wait has passed without more.
  int waitMs = timeoutMs;
  bool waitingForEscape = false;
  if (keysFromTerminal_ && decoder_.midSequence()) {
    const int64_t escapeLeft = lastByteMs_ + escapeWait_ - nowMs();
    if (escapeLeft <= 0) {
      decoder_.pause(keys_);
      return {ConsoleEvent::Kind::kKey};
    }
    if (waitMs < 0 || escapeLeft < waitMs) {
      waitMs = static_cast<int>(escapeLeft);
      waitingForEscape = true;
    }
  }
  pollfd fds[3] = {{keyFd_, POLLIN, 0},
                   {handlers_ ? signalWakeDescriptor() : -1, POLLIN, 0},
                   {wakePipe_[0], POLLIN, 0}};
  const int ready = poll(fds, 3, waitMs);
  if (ready == 0) {
    return {waitingForEscape ? ConsoleEvent::Kind::kKey : ConsoleEvent::Kind::kTimeout};
  }
  // A signal, or only the wake pipe: the caller looks at the flags again. The read below
  // blocks, so after a signal it would hold the signal back until the next key press.
  if (ready < 0 || fds[0].revents == 0) return {ConsoleEvent::Kind::kKey};
  char bytes[256];
  const ssize_t count = read(keyFd_, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
    return {ConsoleEvent::Kind::kKey};
  }
  if (count <= 0) {
    decoder_.pause(keys_);
    inputEnded_ = true;
    return {ConsoleEvent::Kind::kKey};
  }
  lastByteMs_ = nowMs();
  for (ssize_t i = 0; i < count; ++i) {
    decoder_.feed(static_cast<unsigned char>(bytes[i]), keys_);
  }
  return {ConsoleEvent::Kind::kKey};
}
