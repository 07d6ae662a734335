// The console on POSIX terminals.
//
// Standard input, when it is a terminal, is put in raw mode (no echo, no line buffering,
// Ctrl-C still an interrupt). Standard output, when it is a terminal that can move its
// cursor, shows the full-screen view in the alternate screen. Everything is given back on
// every way out by one async-signal-safe restore: the normal end, exit(), and every signal
// whose default action ends the process, which restores and then dies of the signal as it
// would have. Ctrl-Z leaves the terminal as found before the program stops, and takes it
// again on fg. Stops, continues and window size changes only set a flag and wake the key
// wait through a pipe; the work is done outside the handlers.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/locale_charset.h"
#include "console/posix_screen.h"
#include "view/ansi_frame.h"

namespace {

// How long a lone Esc waits for the rest of an escape sequence. Terminals send a sequence in
// one write, but over a slow link its bytes can arrive tens of milliseconds apart; a person
// cannot type that fast. ESCDELAY (milliseconds, as curses reads it) can change it.
constexpr int kDefaultEscapeWaitMs = 100;

// How long the restore on a signal waits for a full terminal to take its bytes, at a time.
constexpr int kRestoreWaitMs = 100;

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

int64_t nowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// ---- What is to be given back -------------------------------------------------------------
// At namespace scope, because the signal handlers and atexit need it.

termios originalMode;
volatile sig_atomic_t rawModeActive = 0;
volatile sig_atomic_t alternateScreenActive = 0;
volatile sig_atomic_t coloursMayBeSet = 0;  // a colour other than the normal one may be in force
volatile sig_atomic_t finished = 0;

// The last frame as lines for the normal screen, in two buffers: the one a handler may be
// reading is never the one being written.
std::string lastViews[2];
volatile sig_atomic_t lastViewIndex = -1;

// On the way out by a signal the terminal may not be taking output (stopped with Ctrl-S,
// a frozen remote link): a write must not hold the end back, so it waits a little at most
// and then gives up. The descriptor's flags are shared with the shell, and put back.
volatile sig_atomic_t restoringForSignal = 0;

void writeToTerminal(std::string_view bytes) {
  if (!restoringForSignal) {
    writeAll(STDOUT_FILENO, bytes, kRestoreWaitMs);
    return;
  }
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  writeAll(STDOUT_FILENO, bytes, kRestoreWaitMs);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(STDOUT_FILENO, F_SETFL, flags);
}

// Leaves the alternate screen (writing the last view into the normal one when asked),
// resets the colour and shows the cursor, and puts the terminal mode back. Async-signal-safe.
void giveBackTerminal(bool writeLastView) {
  if (alternateScreenActive) {
    writeToTerminal(kLeaveAlternateScreen);
    alternateScreenActive = 0;
    const sig_atomic_t index = lastViewIndex;
    if (writeLastView && index >= 0) writeToTerminal(lastViews[index]);
  } else if (coloursMayBeSet) {
    writeToTerminal(kNormalColour);
  }
  coloursMayBeSet = 0;
  if (rawModeActive) {
    // Not TCSADRAIN: with the output stalled that would wait for ever.
    tcsetattr(STDIN_FILENO, TCSANOW, &originalMode);
    rawModeActive = 0;
  }
}

// The last way out of all: everything back, typed-ahead keys dropped so that none meant
// for the program lands in the shell. Only once.
void restoreForGood(bool writeLastView) {
  if (finished) return;
  finished = 1;
  const bool inputWasRaw = rawModeActive;
  giveBackTerminal(writeLastView);
  if (inputWasRaw) tcflush(STDIN_FILENO, TCIFLUSH);
}

void restoreAtExit() { restoreForGood(true); }

bool enterRawMode() {
  if (tcgetattr(STDIN_FILENO, &originalMode) != 0) return false;
  termios raw = originalMode;
  // Input: no CR to NL, no flow control keys, no parity strip, full 8 bits.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_cflag |= CS8;
  // Local: no echo, no line editing, no literal-next. ISIG stays so that Ctrl-C interrupts.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // Output: line feeds become CR LF whatever mode was inherited, or screens would stair.
  raw.c_oflag |= OPOST | ONLCR;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return false;
  rawModeActive = 1;
  return true;
}

// ---- Signals ------------------------------------------------------------------------------

volatile sig_atomic_t stopRequested = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t resized = 0;
int wakePipe[2] = {-1, -1};

void wake() {
  const int saved = errno;
  if (wakePipe[1] >= 0) {
    ssize_t ignored = write(wakePipe[1], "s", 1);
    (void)ignored;
  }
  errno = saved;
}

void onStop(int) {
  stopRequested = 1;
  wake();
}

void onContinue(int) {
  continued = 1;
  wake();
}

void onResize(int) {
  resized = 1;
  wake();
}

// Every signal whose default action ends the process, the crash signals included.
const int kEndingSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU,   SIGXFSZ, SIGTRAP, SIGSYS,  SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// The process ends anyway; leave the terminal as found, then die of the signal as the shell
// expects. A hang-up has no terminal left to show the last view on.
void onEndingSignal(int signal) {
  const int saved = errno;
  restoringForSignal = 1;
  restoreForGood(signal != SIGHUP);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  // Blocked while this handler runs: it is delivered, and ends the process, on return. A
  // crash signal comes again from the faulting instruction.
  raise(signal);
  errno = saved;
}

void forEachEndingSignal(void (*apply)(int)) {
  for (int signal : kEndingSignals) apply(signal);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) apply(signal);
#endif
}

sigset_t handledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
#endif
  for (int signal : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&set, signal);
  return set;
}

void install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // While one runs, no other of ours does: two restores could interleave their bytes.
  action.sa_mask = handledSignals();
  action.sa_flags = 0;  // no SA_RESTART: a blocked wait returns and sees the flag
  sigaction(signal, &action, nullptr);
}

void installHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (pipe(wakePipe) == 0) {
    for (int end : wakePipe) {
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
      fcntl(end, F_SETFD, FD_CLOEXEC);
    }
  }
  std::atexit(restoreAtExit);
  forEachEndingSignal([](int signal) {
    // A signal that was ignored when the program started (nohup) stays ignored.
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler != SIG_IGN) install(signal, onEndingSignal);
  });
  install(SIGTSTP, onStop);
  install(SIGCONT, onContinue);
  install(SIGWINCH, onResize);
}

void drainWakePipe() {
  char bytes[64];
  while (wakePipe[0] >= 0 && read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

// Runs `work` with every signal of ours held back, so that no handler restores halfway.
template <class Work>
void withSignalsBlocked(Work work) {
  const sigset_t blocked = handledSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &blocked, &before);
  work();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

// ---- The console --------------------------------------------------------------------------

struct Console::Impl {
  bool handleSignals();
  void stopHere();
  void enterFullScreen();
  void setLastView(const std::vector<ScreenLine>& frame, Window window);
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
  }
  // Before the first change to the terminal.
  if (inputTerminal || outputTerminal) {
    installHandlers();
    impl.handlers = true;
  }
  finished = 0;
  if (impl.colours) coloursMayBeSet = 1;
  withSignalsBlocked([&] {
    if (inputTerminal) impl.keysFromTerminal = enterRawMode();
    if (impl.fullScreen) impl.enterFullScreen();
  });
}

Console::~Console() { finish(); }

void Console::Impl::enterFullScreen() {
  if (!writeAll(STDOUT_FILENO, kEnterAlternateScreen)) outputFailed = true;
  alternateScreenActive = 1;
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

void Console::Impl::setLastView(const std::vector<ScreenLine>& frame, Window window) {
  const int next = lastViewIndex == 0 ? 1 : 0;
  lastViews[next] = ansiLastView(frame, window, colours);
  // The buffer is whole before a handler can be sent to it.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  lastViewIndex = next;
}

void Console::showFrame(const std::vector<ScreenLine>& frame, Window window) {
  Impl& impl = *impl_;
  if (impl.outputFailed) return;
  if (!writeAll(STDOUT_FILENO, ansiFrame(frame, window, impl.colours))) impl.outputFailed = true;
  impl.setLastView(frame, window);
}

void Console::finish() {
  if (finished) return;
  impl_->screen.flush();
  withSignalsBlocked([] { restoreForGood(true); });
}

// Ctrl-Z: the terminal as found while the program is stopped, taken again after fg.
void Console::Impl::stopHere() {
  withSignalsBlocked([] { giveBackTerminal(false); });
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGTSTP, &byDefault, nullptr);
  raise(SIGTSTP);  // stops here until the shell's fg
  install(SIGTSTP, onStop);
  continued = 1;
}

// Returns true when everything must be drawn again.
bool Console::Impl::handleSignals() {
  if (!handlers) return false;
  drainWakePipe();
  if (stopRequested) {
    stopRequested = 0;
    stopHere();
  }
  if (!continued) return false;
  continued = 0;
  // The shell may have changed the mode while we were stopped: it is the new original.
  withSignalsBlocked([this] {
    giveBackTerminal(false);
    if (keysFromTerminal) enterRawMode();
    if (colours) coloursMayBeSet = 1;
    if (fullScreen) enterFullScreen();
  });
  return true;
}

ConsoleEvent Console::nextEvent(int timeoutMs) {
  Impl& impl = *impl_;
  const int64_t deadline = timeoutMs < 0 ? -1 : nowMs() + timeoutMs;
  while (true) {
    if (impl.handleSignals()) return {ConsoleEvent::Kind::kResume};
    if (resized) {
      resized = 0;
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
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {handlers ? wakePipe[0] : -1, POLLIN, 0}};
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
