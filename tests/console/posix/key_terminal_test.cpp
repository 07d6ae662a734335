// The console's keys from a terminal of their own, apart from standard input (which then
// carries the contest): a pseudo-terminal of the test's stands for /dev/tty.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/posix/console_io.h"

namespace {

// A pseudo-terminal: the side the program reads keys from, and the side a person types on.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    typist_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (typist_ >= 0 && grantpt(typist_) == 0 && unlockpt(typist_) == 0) {
      keys_ = open(ptsname(typist_), O_RDWR | O_NOCTTY);
    }
  }
  ~PseudoTerminal() {
    if (keys_ >= 0) close(keys_);
    if (typist_ >= 0) close(typist_);
  }
  int keys() const { return keys_; }
  void type(const std::string& bytes) const {
    ASSERT_EQ(write(typist_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  tcflag_t localModes() const {
    termios mode{};
    tcgetattr(keys_, &mode);
    return mode.c_lflag;
  }

 private:
  int typist_ = -1;
  int keys_ = -1;
};

// Whole screens, whatever the test's output is: nothing full-screen on a developer's terminal.
class DumbTerminal {
 public:
  DumbTerminal() {
    const char* term = std::getenv("TERM");
    if (term != nullptr) {
      saved_ = term;
      had_ = true;
    }
    setenv("TERM", "dumb", 1);
  }
  ~DumbTerminal() {
    if (had_) {
      setenv("TERM", saved_.c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }

 private:
  std::string saved_;
  bool had_ = false;
};

Key nextKey(ConsoleIo& console) {
  const ConsoleEvent event = console.nextEvent(30000);
  EXPECT_EQ(event.kind, ConsoleEvent::Kind::kKey);
  return event.key;
}

TEST(PosixKeyTerminal, KeysComeFromTheTerminalGivenRawAndGivenBack) {
  DumbTerminal dumb;
  PseudoTerminal terminal;
  ASSERT_GE(terminal.keys(), 0);
  const tcflag_t before = terminal.localModes();
  ASSERT_NE(before & ECHO, 0u);
  {
    PosixConsoleIo console(ConsoleUse::kReplay, terminal.keys(), false);
    EXPECT_TRUE(console.interactive());
    EXPECT_EQ(terminal.localModes() & (ECHO | ICANON), 0u);
    terminal.type("M\033[Cq");
    EXPECT_EQ(nextKey(console), Key::typed(U'M'));
    EXPECT_EQ(nextKey(console), Key::named(KeyName::kRight));
    EXPECT_EQ(nextKey(console), Key::typed(U'q'));
    console.finish();
    EXPECT_EQ(terminal.localModes(), before);
  }
  EXPECT_EQ(terminal.localModes(), before);
}

TEST(PosixKeyTerminal, NoTerminalMeansNoKeys) {
  DumbTerminal dumb;
  PosixConsoleIo console(ConsoleUse::kReplay, -1, false);
  EXPECT_FALSE(console.interactive());
  EXPECT_EQ(console.nextEvent(30000).kind, ConsoleEvent::Kind::kEnd);
}

}  // namespace
