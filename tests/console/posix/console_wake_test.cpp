// The console's wait for the next key, woken from another thread: what a contest that grows
// while it is shown needs.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/posix/console_io.h"

namespace {

// Keys from a pipe that stays open and quiet: a wait for them lasts until woken.
struct QuietKeys {
  QuietKeys() { EXPECT_EQ(pipe(fds), 0); }
  ~QuietKeys() {
    close(fds[0]);
    close(fds[1]);
  }
  int fds[2] = {-1, -1};
};

TEST(ConsoleWake, AWaitForKeysEndsWhenWokenFromAnotherThread) {
  QuietKeys keys;
  PosixConsoleIo console(ConsoleUse::kReplay, keys.fds[0]);
  const std::function<void()> wake = console.waker();
  ASSERT_TRUE(wake);
  std::thread other([&wake] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    wake();
    wake();  // twice before the wait sees it: one wake
  });
  EXPECT_EQ(console.nextEvent(-1).kind, ConsoleEvent::Kind::kWake);
  other.join();
  EXPECT_EQ(console.nextEvent(0).kind, ConsoleEvent::Kind::kTimeout);
  // Woken before the wait begins: the next wait ends at once.
  wake();
  EXPECT_EQ(console.nextEvent(-1).kind, ConsoleEvent::Kind::kWake);
  // Keys still come as before.
  ASSERT_EQ(write(keys.fds[1], "M", 1), 1);
  const ConsoleEvent key = console.nextEvent(-1);
  EXPECT_EQ(key.kind, ConsoleEvent::Kind::kKey);
  EXPECT_EQ(key.key, Key::typed('M'));
}

}  // namespace
