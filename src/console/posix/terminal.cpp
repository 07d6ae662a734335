#include "console/posix/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/posix/screen.h"
#include "console/ansi_frame.h"

namespace {

// How long giving the terminal back waits, in all, for a terminal that takes no output (held
// with Ctrl-S, a frozen remote link) before it gives up on the bytes: the signals are held
// back meanwhile, and a TERM or Ctrl-C must still end the program within a second.
constexpr int64_t kRestoreWaitMs = 500;

// ---- What is to be given back -------------------------------------------------------------

termios originalMode;
// The terminal the keys come from: standard input, or the terminal itself opened apart.
volatile sig_atomic_t keyDescriptor = STDIN_FILENO;
volatile sig_atomic_t rawModeActive = 0;
volatile sig_atomic_t alternateScreenActive = 0;
volatile sig_atomic_t coloursMayBeSet = 0;  // a colour other than the normal one may be in force
volatile sig_atomic_t finished = 0;

// The last frame as lines for the normal screen, in two buffers: the one a handler may be
// reading is never the one being written.
std::string lastViews[2];
volatile sig_atomic_t lastViewIndex = -1;

int64_t monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// When the giving back under way stops waiting for the terminal.
volatile int64_t restoreDeadlineMs = 0;

// The terminal may not be taking output: a write on the way out must not hold it back, so it
// goes without blocking and waits until the deadline at most, then gives up. The
// descriptor's flags are shared with the shell, and put back. Async-signal-safe.
void writeToTerminal(std::string_view bytes) {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (blocking) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int64_t left = restoreDeadlineMs - monotonicMs();
      if (left <= 0) break;
      pollfd ready{STDOUT_FILENO, POLLOUT, 0};
      poll(&ready, 1, static_cast<int>(left));
      continue;
    }
    break;
  }
  if (blocking) fcntl(STDOUT_FILENO, F_SETFL, flags);
}

// Leaves the alternate screen (writing the last view into the normal one when asked),
// resets the colour and shows the cursor, and puts the terminal mode back. Async-signal-safe.
void giveBackTerminal(bool writeLastView) {
  restoreDeadlineMs = monotonicMs() + kRestoreWaitMs;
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
    tcsetattr(keyDescriptor, TCSANOW, &originalMode);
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
  if (inputWasRaw) tcflush(keyDescriptor, TCIFLUSH);
}

void restoreAtExit() { restoreForGood(true); }

}  // namespace

namespace {

termios rawModeOf(const termios& original) {
  termios raw = original;
  // Input: no CR to NL, no flow control keys, no parity strip, full 8 bits.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_cflag |= CS8;
  // Local: no echo, no line editing, no literal-next. ISIG stays so that Ctrl-C interrupts.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // Output: line feeds become CR LF whatever mode was inherited, or screens would stair.
  raw.c_oflag |= OPOST | ONLCR;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

bool enterRawMode(int keys) {
  if (tcgetattr(keys, &originalMode) != 0) return false;
  keyDescriptor = keys;
  const termios raw = rawModeOf(originalMode);
  // TCSANOW, not TCSAFLUSH: keys typed while a large contest loaded are meant for the view.
  if (tcsetattr(keys, TCSANOW, &raw) != 0) return false;
  rawModeActive = 1;
  return true;
}

void keepRawMode() {
  if (!rawModeActive) return;
  const termios raw = rawModeOf(originalMode);
  tcsetattr(keyDescriptor, TCSANOW, &raw);
}

bool enterAlternateScreen() {
  alternateScreenActive = 1;
  return writeAll(STDOUT_FILENO, kEnterAlternateScreen);
}

void noteColours() { coloursMayBeSet = 1; }

void keepLastView(std::string view) {
  const int next = lastViewIndex == 0 ? 1 : 0;
  lastViews[next] = std::move(view);
  // The buffer is whole before a handler can be sent to it.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  lastViewIndex = next;
}

void releaseTerminal() { giveBackTerminal(false); }
void restoreTerminal() { restoreForGood(true); }
void beginTerminalUse() { finished = 0; }
bool terminalRestored() { return finished != 0; }

namespace {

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

}  // namespace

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

namespace {

void install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // While one runs, no other of ours does: two restores could interleave their bytes.
  action.sa_mask = handledSignals();
  action.sa_flags = 0;  // no SA_RESTART: a blocked wait returns and sees the flag
  sigaction(signal, &action, nullptr);
}

}  // namespace

void installSignalHandlers(bool jobControl) {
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
  // Without a view or keys to take back, a stop is the shell's as usual.
  if (!jobControl) return;
  install(SIGTSTP, onStop);
  install(SIGCONT, onContinue);
  install(SIGWINCH, onResize);
}

NotedSignals takeNotedSignals() {
  char bytes[64];
  while (wakePipe[0] >= 0 && read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
  NotedSignals noted;
  noted.stop = stopRequested != 0;
  noted.continued = continued != 0;
  noted.resized = resized != 0;
  stopRequested = continued = resized = 0;
  return noted;
}

int signalWakeDescriptor() { return wakePipe[0]; }

void stopForTheShell() {
  withSignalsBlocked([] { giveBackTerminal(false); });
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGTSTP, &byDefault, nullptr);
  raise(SIGTSTP);  // stops here until the shell's fg
  install(SIGTSTP, onStop);
}
