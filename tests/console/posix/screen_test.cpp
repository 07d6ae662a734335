/*
 * Checks PosixScreen by writing through a pipe and reading back what arrived. With the first mode
 * field set, colours go out as SGR bytes; with a default mode, only the characters go out. Lines
 * are held until a block is full or flush() runs, and a write error marks the screen failed for
 * good. writeAll must keep a non-blocking pipe fed until every byte is taken. PipeCapture owns
 * both pipe ends and reads without blocking.
 */
#include "console/posix/screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "view/screen_stream.h"

namespace {

// Captures what a PosixScreen writes to a pipe.
class PipeCapture {
 public:
  PipeCapture() {
    EXPECT_EQ(pipe(fds_), 0);
#ifdef F_SETPIPE_SZ
    // Room for more than a block, so that a test can write one before it reads.
    fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20);
#endif
  }
  ~PipeCapture() {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  int writeEnd() const { return fds_[1]; }
  // What is in the pipe now, without waiting for more.
  std::string takeWaiting() {
    // Non-blocking reads make the loop stop on an empty pipe (read returns -1) as well as at end
    // of file (read returns 0).
    fcntl(fds_[0], F_SETFL, fcntl(fds_[0], F_GETFL) | O_NONBLOCK);
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }
  // Closing the write end first lets the read loop drain everything that is left. Setting it to -1
  // keeps the destructor from closing it again.
  std::string takeAll() {
    close(fds_[1]);
    fds_[1] = -1;
    return takeWaiting();
  }
  // The pipe loses its only reader, so writes to it fail with EPIPE. /dev/null keeps a valid
  // descriptor in fds_[0] for the destructor to close.
  void closeReadEnd() {
    close(fds_[0]);
    fds_[0] = open("/dev/null", O_RDONLY);
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(PosixScreen, TerminalColoursAreSgrBytesAndTheFillTakesTheColour) {
  PipeCapture capture;
  PosixScreen screen(capture.writeEnd(), PosixScreenMode{true, nullptr});
  ScreenStream out(screen);
  clearScreen(out);
  // width(n) pads its text to the left to n columns, hence "   +" and "  -2". Each colour change
  // is followed by a reset to grey, which the output shows as "\x1b[0m".
  out << width(4) << setGreen << "+" << setGrey << width(4) << setRed << "-2" << setGrey
      << width(15) << setYellow << "Team" << newline;
  out.flush();
  // Nothing clears the terminal: its screen and scrollback are the user's.
  EXPECT_EQ(capture.takeAll(), "\x1b[92m   +\x1b[0m\x1b[91m  -2\x1b[0m\x1b[93m           Team\n");
}

TEST(PosixScreen, FileOrPipeGetsOnlyTheCharacters) {
  PipeCapture capture;
  PosixScreen screen(capture.writeEnd(), PosixScreenMode{});
  ScreenStream out(screen);
  clearScreen(out);
  out << setRed
      << fromRunlog(
             "a\x1b"
             "b")
      << setGrey << newline;
  out.flush();
  EXPECT_EQ(capture.takeAll(),
            "a\x1b"
            "b\n");
  EXPECT_EQ(screen.charset(), nullptr);
  EXPECT_FALSE(screen.showsColours());
}

TEST(PosixScreen, LinesAreHeldBackUntilABlockIsFullOrTheScreenEnds) {
  PipeCapture capture;
  PosixScreen screen(capture.writeEnd(), PosixScreenMode{});
  const std::string line(99, 'x');
  screen.write(line + "\n");
  EXPECT_EQ(capture.takeWaiting(), "") << "a line alone is held back";
  size_t written = 100;
  // The loop stops while one more line would still leave the total below kBlockBytes. For example,
  // with kBlockBytes 1000, it stops with 900 held, and the next line brings exactly 1000, which
  // goes at once.
  while (written + 100 < PosixScreen::kBlockBytes) {
    screen.write(line + "\n");
    written += 100;
  }
  EXPECT_EQ(capture.takeWaiting(), "");
  screen.write(line + "\n");
  EXPECT_EQ(capture.takeWaiting().size(), written + 100) << "a full block goes at once";
  screen.write("end\n");
  screen.flush();
  EXPECT_EQ(capture.takeWaiting(), "end\n") << "the end of a screen hands over the rest";
}

TEST(PosixScreen, AWriteErrorFailsTheScreenForGood) {
  // With SIGPIPE ignored, the write returns an error instead of killing the test process.
  signal(SIGPIPE, SIG_IGN);
  PipeCapture capture;
  capture.closeReadEnd();
  PosixScreen screen(capture.writeEnd(), PosixScreenMode{});
  EXPECT_FALSE(screen.failed());
  screen.write("line\n");
  screen.flush();
  EXPECT_TRUE(screen.failed());
}

TEST(WriteAll, WaitsForANonBlockingPipeToTakeEverything) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  // More than a pipe holds, read slowly: the writer must wait for room, not give up.
  const std::string big(size_t{1} << 20, 'x');
  const pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    close(fds[1]);
    size_t total = 0;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
      total += static_cast<size_t>(n);
      // This is true just after the running total crosses each 256 KiB step, so the reader pauses
      // 10 ms about four times over the 1 MiB.
      if (total % (size_t{1} << 18) < sizeof buffer) usleep(10000);
    }
    // The exit status carries the byte count check back to the parent. _exit keeps the child from
    // running the test framework's teardown.
    _exit(total == big.size() ? 0 : 1);
  }
  close(fds[0]);
  // The write end is non-blocking, so writeAll meets full-pipe refusals and must wait for the slow
  // reader instead of returning false.
  EXPECT_TRUE(writeAll(fds[1], big));
  close(fds[1]);
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
