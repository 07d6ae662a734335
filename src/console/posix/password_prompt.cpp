// The password prompt on /dev/tty: echo off for one line, its mode given back by every way
// out, the signal handlers of the prompt in place only while it waits.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "console/password_prompt.h"

namespace {

// The longest password kept; the rest of a longer line is read and dropped.
constexpr std::size_t kLongestPassword = 4096;

// What the handlers need, set before they are installed.
int terminal = -1;
termios original;
termios silent;
volatile sig_atomic_t echoIsOff = 0;
const char* promptText = "";
std::size_t promptSize = 0;

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previousEnding[sizeof kEndingSignals / sizeof kEndingSignals[0]];
struct sigaction previousStop;

void writeAll(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(terminal, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe.
void echoBack() {
  if (!echoIsOff) return;
  tcsetattr(terminal, TCSANOW, &original);
  echoIsOff = 0;
}

void echoOff() {
  if (tcsetattr(terminal, TCSAFLUSH, &silent) == 0) echoIsOff = 1;
}

// The mode given back, the line ended, and the signal handled again as it was before the
// prompt: the program's own handler, or the default that ends it.
void onEndingSignal(int signal) {
  const int saved = errno;
  echoBack();
  writeAll("\n", 1);
  for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
    if (kEndingSignals[i] == signal) sigaction(signal, &previousEnding[i], nullptr);
  }
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  errno = saved;
}

// Ctrl+Z: the mode given back while stopped; after the shell's fg, echo off and the prompt
// again.
void onStop(int) {
  const int saved = errno;
  echoBack();
  writeAll("\n", 1);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &byDefault, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);  // stops here until continued
  sigaction(SIGTSTP, &ours, nullptr);
  echoOff();
  writeAll(promptText, promptSize);
  errno = saved;
}

void install() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  sigaddset(&action.sa_mask, SIGTSTP);
  action.sa_handler = onEndingSignal;
  for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
    sigaction(kEndingSignals[i], nullptr, &previousEnding[i]);
    // A signal ignored when the program started stays ignored.
    if (previousEnding[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
  }
  action.sa_handler = onStop;
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, &previousStop);
}

void uninstall() {
  for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
    sigaction(kEndingSignals[i], &previousEnding[i], nullptr);
  }
  sigaction(SIGTSTP, &previousStop, nullptr);
}

// Reads one line: false when the input ended (or failed) before its line feed.
bool readLine(std::string& line) {
  while (true) {
    char byte = 0;
    const ssize_t got = read(terminal, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (byte == '\n' || byte == '\r') return true;
    if (line.size() < kLongestPassword) line += byte;
  }
}

}  // namespace

std::optional<std::string> askPassword(const std::string& prompt) {
  terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return std::nullopt;
  if (tcgetattr(terminal, &original) != 0) {
    close(terminal);
    terminal = -1;
    return std::nullopt;
  }
  silent = original;
  silent.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK);
  silent.c_lflag |= ECHONL | ICANON;
  promptText = prompt.c_str();
  promptSize = prompt.size();

  // The handlers are in place before echo goes off, and echo is back before they go.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  install();
  echoOff();
  sigprocmask(SIG_SETMASK, &before, nullptr);

  writeAll(promptText, promptSize);
  std::string line;
  const bool whole = readLine(line);

  sigprocmask(SIG_BLOCK, &all, &before);
  echoBack();
  uninstall();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (!whole) writeAll("\n", 1);
  close(terminal);
  terminal = -1;
  promptText = "";
  promptSize = 0;
  if (!whole) return std::nullopt;
  return line;
}
