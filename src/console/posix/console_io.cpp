// The console on POSIX terminals.
//
// Standard input, when it is a terminal, is put in raw mode and its keys decoded, a lone Esc
// told from a key's sequence by a short wait. Standard output, when it is a terminal that
// can move its cursor, shows the full-screen view in the alternate screen; otherwise whole
// screens go to it. Giving the terminal back on every way out, and the signals, are
// posix_terminal's.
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
#include <deque>
#include <string>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/posix/locale_charset.h"
#include "console/posix/screen.h"
#include "console/posix/terminal.h"
#include "view/ansi_frame.h"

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

}  // namespace

// ---- The console --------------------------------------------------------------------------

struct Console::Impl {
  bool handleSignals();
  void enterFullScreen();
  ConsoleEvent readInput(int timeoutMs);

  LocaleCharset charset;
  PosixScreen screen{STDOUT_FILENO, PosixScreenMode{}};
  bool fullScreen = false;
  bool colours = false;
  bool keysFromTerminal = false;  // standard input is a terminal in raw mode
  bool handlers = false;
  bool outputFailed = false;
  int escapeWait = kDefaultEscapeWaitMs;
  KeyDecoder decoder;
  std::deque<int> codes;
  int64_t lastByteMs = 0;  // when the last byte of input came, for the Esc wait
  bool inputEnded = false;
  bool resized = false;  // the window changed its size, not yet told
};

Console::Console(ConsoleUse use, const std::function<TextEncoding()>&)
    : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  // The printable rule and the column widths of names follow the user's locale.
  std::setlocale(LC_CTYPE, "");
  impl.charset = LocaleCharset();
  // A reader that went away shows up as a failed write, not as a killed process.
  ::signal(SIGPIPE, SIG_IGN);

  const bool inputTerminal = use == ConsoleUse::kReplay && isatty(STDIN_FILENO) == 1;
  const bool outputTerminal = isatty(STDOUT_FILENO) == 1;
  const bool dumb = dumbTerminal();
  impl.colours = outputTerminal && !dumb && coloursWanted();
  impl.fullScreen = outputTerminal && !dumb && use == ConsoleUse::kReplay;
  impl.escapeWait = escapeWaitMs();
  if (outputTerminal) {
    impl.screen = PosixScreen(STDOUT_FILENO, PosixScreenMode{impl.colours, &impl.charset});
  } else {
    widenPipe(STDOUT_FILENO);
  }
  // Before the first change to the terminal.
  if (inputTerminal || outputTerminal) {
    installSignalHandlers();
    impl.handlers = true;
  }
  beginTerminalUse();
  if (impl.colours) noteColours();
  withSignalsBlocked([&] {
    if (inputTerminal) impl.keysFromTerminal = enterRawMode();
    if (impl.fullScreen) impl.enterFullScreen();
  });
}

Console::~Console() { finish(); }

void Console::Impl::enterFullScreen() {
  if (!enterAlternateScreen()) outputFailed = true;
}

bool Console::fullScreen() const { return impl_->fullScreen; }
bool Console::interactive() const { return impl_->keysFromTerminal; }
ScreenSink& Console::screen() { return impl_->screen; }
const Charset& Console::charset() const { return impl_->charset; }
bool Console::failed() const { return impl_->outputFailed || impl_->screen.failed(); }

Window Console::window() const {
  winsize size{};
  Window window;  // 24 x 80 when the terminal does not say
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    window.rows = size.ws_row;
    window.columns = size.ws_col;
  }
  return window;
}

void Console::showFrame(const std::vector<ScreenLine>& frame, Window window) {
  Impl& impl = *impl_;
  if (impl.outputFailed) return;
  if (!writeAll(STDOUT_FILENO, ansiFrame(frame, window, impl.colours))) impl.outputFailed = true;
  keepLastView(ansiLastView(frame, window, impl.colours));
}

void Console::finish() {
  if (terminalRestored()) return;
  impl_->screen.flush();
  withSignalsBlocked([] { restoreTerminal(); });
}

// Returns true when everything must be drawn again: after Ctrl-Z and fg (or any stop and
// continue), with the terminal taken again.
bool Console::Impl::handleSignals() {
  if (!handlers) return false;
  const NotedSignals noted = takeNotedSignals();
  resized = resized || noted.resized;
  if (noted.stop) {
    stopForTheShell();
    // The continue that woke the process is this one, not another to handle again.
    resized = takeNotedSignals().resized || resized;
  }
  if (!noted.stop && !noted.continued) return false;
  // The shell may have changed the mode while we were stopped: it is the new original.
  withSignalsBlocked([this] {
    releaseTerminal();
    if (keysFromTerminal) enterRawMode();
    if (colours) noteColours();
    if (fullScreen) enterFullScreen();
  });
  return true;
}

ConsoleEvent Console::nextEvent(int timeoutMs) {
  Impl& impl = *impl_;
  const int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  while (true) {
    if (impl.handleSignals()) return {ConsoleEvent::Kind::kResume};
    if (impl.resized) {
      impl.resized = false;
      if (impl.fullScreen) return {ConsoleEvent::Kind::kResize};
    }
    // Keys already read would each cost a redraw that nobody can see.
    if (failed()) return {ConsoleEvent::Kind::kEnd};
    if (!impl.codes.empty()) {
      const int code = impl.codes.front();
      impl.codes.pop_front();
      return {ConsoleEvent::Kind::kKey, code};
    }
    if (impl.inputEnded) return {ConsoleEvent::Kind::kEnd};
    const int remaining =
        deadline < 0 ? -1 : static_cast<int>(std::max<int64_t>(deadline - nowMs(), 0));
    const ConsoleEvent event = impl.readInput(remaining);
    if (event.kind == ConsoleEvent::Kind::kTimeout) return event;
  }
}

// Reads what input there is, waiting up to `timeoutMs`; kTimeout when the time has passed,
// otherwise kKey to have the caller look again (the codes read, if any, are queued).
ConsoleEvent Console::Impl::readInput(int timeoutMs) {
  // An ESC that began a sequence is the Esc key once the wait has passed without more.
  int waitMs = timeoutMs;
  bool waitingForEscape = false;
  if (keysFromTerminal && decoder.midSequence()) {
    const int64_t escapeLeft = lastByteMs + escapeWait - nowMs();
    if (escapeLeft <= 0) {
      decoder.pause(codes);
      return {ConsoleEvent::Kind::kKey};
    }
    if (waitMs < 0 || escapeLeft < waitMs) {
      waitMs = static_cast<int>(escapeLeft);
      waitingForEscape = true;
    }
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {handlers ? signalWakeDescriptor() : -1, POLLIN, 0}};
  const int ready = poll(fds, 2, waitMs);
  if (ready == 0) {
    return {waitingForEscape ? ConsoleEvent::Kind::kKey : ConsoleEvent::Kind::kTimeout};
  }
  // A signal, or only the wake pipe: the caller looks at the flags again. The read below
  // blocks, so after a signal it would hold the signal back until the next key press.
  if (ready < 0 || fds[0].revents == 0) return {ConsoleEvent::Kind::kKey};
  char bytes[256];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
    return {ConsoleEvent::Kind::kKey};
  }
  if (count <= 0) {
    decoder.pause(codes);
    inputEnded = true;
    return {ConsoleEvent::Kind::kKey};
  }
  lastByteMs = nowMs();
  for (ssize_t i = 0; i < count; ++i) {
    decoder.feed(static_cast<unsigned char>(bytes[i]), codes);
  }
  return {ConsoleEvent::Kind::kKey};
}

void guardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor: this one. Read-only, so that it behaves as
    // the closed descriptor did: reading ends at once, writing fails.
    const int opened = open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

std::string_view consoleHelpNote() {
  return "On a terminal the view fills the window, in the terminal's alternate screen; the\n"
         "last view stays on the normal screen at the end. Names other than ASCII need a\n"
         "UTF-8 locale (LANG=C.UTF-8, say); elsewhere they show as '?'. ESCDELAY sets how\n"
         "many milliseconds a lone Esc waits for the rest of a key's sequence (100).\n";
}
