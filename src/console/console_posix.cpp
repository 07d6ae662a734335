// The console on POSIX terminals. Standard input, when it is a terminal, is put in raw mode
// (no echo, no line buffering, Ctrl-C still an interrupt) and given back in its original mode
// on every way out: the normal end, exit(), SIGINT, SIGTERM, SIGHUP, crash signals, and
// around a Ctrl-Z stop. Signal handlers only record the signal and wake the key wait through
// a pipe; the work is done outside them, in readKey() or when a write is interrupted.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <deque>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/posix_screen.h"

namespace {

// How long a lone Esc waits for the rest of an escape sequence. Terminals send a sequence
// in one write, so its bytes arrive well within this; a person cannot type that fast.
constexpr int kEscapeWaitMs = 50;

// ---- Terminal mode -----------------------------------------------------------------------
// Kept at namespace scope because the crash handlers and atexit need them.

termios originalMode;
volatile sig_atomic_t rawModeActive = 0;

// Async-signal-safe, and harmless to call twice.
void restoreTerminal() {
  if (rawModeActive) {
    tcsetattr(STDIN_FILENO, TCSADRAIN, &originalMode);
    rawModeActive = 0;
  }
}

bool enterRawMode() {
  if (tcgetattr(STDIN_FILENO, &originalMode) != 0) return false;
  termios raw = originalMode;
  // Input: no CR to NL, no flow control keys, no parity strip, full 8 bits.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_cflag |= CS8;
  // Local: no echo, no line editing, no literal-next. ISIG stays so that Ctrl-C interrupts.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // Output processing stays on: the screen's line ends are plain line feeds.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return false;
  rawModeActive = 1;
  return true;
}

// ---- Signals -----------------------------------------------------------------------------

volatile sig_atomic_t terminateSignal = 0;
volatile sig_atomic_t stopRequested = 0;
volatile sig_atomic_t continued = 0;
int wakePipe[2] = {-1, -1};

void wake() {
  int saved = errno;
  if (wakePipe[1] >= 0) {
    ssize_t ignored = write(wakePipe[1], "s", 1);
    (void)ignored;
  }
  errno = saved;
}

void onTerminate(int signal) {
  terminateSignal = signal;
  wake();
}

void onStop(int) {
  stopRequested = 1;
  wake();
}

void onContinue(int) {
  continued = 1;
  wake();
}

// The process is going down anyway; leave the terminal usable, then die as the signal says.
void onCrash(int signal) {
  restoreTerminal();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;  // no SA_RESTART: a blocked read or write returns EINTR
  sigaction(signal, &action, nullptr);
}

// Ends the process by a terminating signal, the terminal restored first, so that the shell
// sees the usual status.
void dieOfPendingSignal() {
  int signal = terminateSignal;
  if (signal == 0) return;
  restoreTerminal();
  ::signal(signal, SIG_DFL);
  raise(signal);
  _exit(128 + signal);
}

void drainWakePipe() {
  char bytes[64];
  while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

struct Console::Impl {
  Impl() : screen(STDOUT_FILENO, PosixScreen::detectMode(STDOUT_FILENO), dieOfPendingSignal) {}

  // What ended a wait for input.
  enum class Wait { kInput, kTimeout, kSignal };

  bool handleSignals();
  Wait waitForInput();

  PosixScreen screen;
  KeyDecoder decoder;
  std::deque<int> codes;
  bool interactive = false;  // standard input is a terminal in raw mode
  bool inputEnded = false;
};

Console::Console() {
  // Column widths of UTF-8 names follow the user's locale; nothing else depends on it.
  std::setlocale(LC_CTYPE, "");
  impl_ = std::make_unique<Impl>();
  // A reader that went away shows up as a failed write, not as a killed process.
  ::signal(SIGPIPE, SIG_IGN);

  if (!isatty(STDIN_FILENO) || pipe(wakePipe) != 0) return;
  for (int end : wakePipe) {
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  if (!enterRawMode()) return;
  impl_->interactive = true;
  std::atexit(restoreTerminal);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) install(signal, onTerminate, 0);
  install(SIGTSTP, onStop, 0);
  install(SIGCONT, onContinue, 0);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    install(signal, onCrash, SA_RESETHAND);
  }
}

Console::~Console() { restoreTerminal(); }

ScreenSink& Console::screen() { return impl_->screen; }

// Returns true when the screen must be drawn again.
bool Console::Impl::handleSignals() {
  drainWakePipe();
  dieOfPendingSignal();
  bool redraw = false;
  if (stopRequested) {
    stopRequested = 0;
    restoreTerminal();
    ::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops here until the shell's fg
    install(SIGTSTP, onStop, 0);
    continued = 1;
  }
  if (continued) {
    continued = 0;
    // The shell may have changed the mode while we were stopped: take it as the new original.
    restoreTerminal();
    enterRawMode();
    redraw = true;
  }
  return redraw;
}

// Waits for input or a signal. Only kInput lets the caller read: the read blocks, so after
// a signal it would hold the signal back until the next key press.
Console::Impl::Wait Console::Impl::waitForInput() {
  int timeoutMs = interactive && decoder.midSequence() ? kEscapeWaitMs : -1;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {interactive ? wakePipe[0] : -1, POLLIN, 0}};
  int ready = poll(fds, 2, timeoutMs);
  if (ready == 0) return Wait::kTimeout;
  if (ready < 0 && errno == EINTR) return Wait::kSignal;
  if (ready > 0 && fds[0].revents == 0) return Wait::kSignal;  // only the wake pipe
  return Wait::kInput;  // readable, hung up or failed: the read tells which
}

int Console::readKey() {
  Impl& impl = *impl_;
  char bytes[256];
  while (true) {
    if (impl.interactive && impl.handleSignals()) return kKeyRedraw;
    // Keys already read would each cost a full redraw that nobody can see.
    if (impl.screen.failed()) return kKeyEnd;
    if (!impl.codes.empty()) {
      int code = impl.codes.front();
      impl.codes.pop_front();
      return code;
    }
    if (impl.inputEnded) return kKeyEnd;
    Impl::Wait outcome = impl.waitForInput();
    if (outcome == Impl::Wait::kSignal) continue;
    if (outcome == Impl::Wait::kTimeout) {
      impl.decoder.pause(impl.codes);
      continue;
    }
    ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (count <= 0) {
      impl.decoder.pause(impl.codes);
      impl.inputEnded = true;
      continue;
    }
    for (ssize_t i = 0; i < count; ++i) {
      impl.decoder.feed(static_cast<unsigned char>(bytes[i]), impl.codes);
    }
  }
}
