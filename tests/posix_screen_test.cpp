/*
 * Tests that a PosixScreen writes to a file descriptor the bytes its mode calls for. With the
 * first two mode flags on, it writes clear sequences and SGR colour codes; with the second off, it
 * writes the clear but no colour; with neither, it writes the characters alone. PipeCapture gives
 * the screen a pipe's write end and then reads back all that reached it. Other tests check how
 * wide a UTF-8 locale measures text against plain byte counts, and that one failed write leaves
 * the screen failed.
 */
#include "console/posix_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>

#include "view/screen_stream.h"

namespace {

// Captures what a PosixScreen writes to a pipe.
class PipeCapture {
 public:
  PipeCapture() { EXPECT_EQ(pipe(fds_), 0); }
  ~PipeCapture() {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  int writeEnd() const { return fds_[1]; }
  // The write end is closed first so that read meets end of file instead of blocking, and -1 keeps
  // the destructor from closing it a second time.
  std::string takeAll() {
    close(fds_[1]);
    fds_[1] = -1;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }
  // With no reader left, the screen's next write to the pipe fails; reopening /dev/null keeps
  // fds_[0] a descriptor the destructor can close.
  void closeReadEnd() {
    close(fds_[0]);
    fds_[0] = open("/dev/null", O_RDONLY);
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(PosixScreen, TerminalColoursAreSgrBytesAndTheFillTakesTheColour) {
  PipeCapture capture;
  PosixScreen screen(capture.writeEnd(), PosixScreenMode{true, true, false});
  ScreenStream out(screen);
  clearScreen(out);
  // Each colour comes before the padding, so the fill spaces take the colour: width(4) on "-2"
  // gives "  -2" inside the red code, and setGrey gives the reset \x1b[0m.
  out << width(4) << setGreen << "+" << setGrey << width(4) << setRed << "-2" << setGrey
      << width(15) << setYellow << "Team" << newline;
  EXPECT_EQ(capture.takeAll(),
            "\x1b[H\x1b[2J\x1b[3J"
            "\x1b[92m   +\x1b[0m\x1b[91m  -2\x1b[0m\x1b[93m           Team\n");
}

TEST(PosixScreen, NoColourMeansNoColourBytesButTheTerminalIsStillCleared) {
  PipeCapture capture;
  PosixScreen screen(capture.writeEnd(), PosixScreenMode{true, false, false});
  ScreenStream out(screen);
  clearScreen(out);
  out << setGreen << "x" << setGrey << newline;
  EXPECT_EQ(capture.takeAll(), "\x1b[H\x1b[2J\x1b[3Jx\n");
}

TEST(PosixScreen, FileOrPipeGetsOnlyTheCharacters) {
  PipeCapture capture;
  PosixScreen screen(capture.writeEnd(), PosixScreenMode{});
  ScreenStream out(screen);
  clearScreen(out);
  // The ESC byte from run-log text reaches a pipe unchanged, and no colour codes are written.
  out << setRed
      << fromRunlog(
             "a\x1b"
             "b")
      << setGrey << newline;
  EXPECT_EQ(capture.takeAll(),
            "a\x1b"
            "b\n");
  EXPECT_FALSE(screen.masksControls());
  EXPECT_FALSE(screen.showsColours());
}

TEST(PosixScreen, Utf8TerminalMeasuresDisplayColumns) {
  // setlocale returns storage that the next call may overwrite, so the name is copied before the
  // locale changes.
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  // Descriptor 1 is only handed over; nothing here writes to it.
  PosixScreen utf8(1, PosixScreenMode{true, true, true});
  PosixScreen bytes(1, PosixScreenMode{true, true, false});
  struct Case {
    const char* text;
    size_t columns;
  };
  const Case cases[] = {
      {"Alpha", 5},
      {"\xd0\x9a\xd0\xbe\xd0\xbc\xd0\xb0\xd0\xbd\xd0\xb4\xd0\xb0", 7},  // Команда
      {"\xe6\x9d\xb1\xe4\xba\xac", 4},                                  // 東京, wide
      {"e\xcc\x81", 1},                                                 // e + combining acute
      {"\xff\xfe"
       "a",
       3},          // invalid: a column each
      {"\xd0", 1},  // cut off
      {"a\x1b"
       "b",
       3},  // control: shown as ?
      {"a\xc2\x9b"
       "b",
       4},  // C1 control: ??
  };
  // Invalid and cut-off bytes take one column each, so "\xff\xfe" "a" is 3; each wide character of
  // 東京 takes 2; the byte-counting screen always gives the byte length.
  for (const Case& c : cases) {
    EXPECT_EQ(utf8.columns(c.text), c.columns) << c.text;
    EXPECT_EQ(bytes.columns(c.text), std::string(c.text).size()) << c.text;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(PosixScreen, AWriteErrorFailsTheScreenForGood) {
  // Ignoring SIGPIPE lets the write to a pipe with no reader return an error instead of ending the
  // test process.
  signal(SIGPIPE, SIG_IGN);
  PipeCapture capture;
  capture.closeReadEnd();
  PosixScreen screen(capture.writeEnd(), PosixScreenMode{});
  EXPECT_FALSE(screen.failed());
  screen.write("line\n");
  EXPECT_TRUE(screen.failed());
}

}  // namespace
