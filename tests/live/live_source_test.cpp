#include "input/live_source.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "input/memory_budget.h"
#include "input/read_ahead_source.h"

namespace {

TEST(LiveSource, StatusTexts) {
  EXPECT_EQ(liveStatusText({LiveState::kConnecting, 0}), "connecting");
  EXPECT_EQ(liveStatusText({LiveState::kLive, 0}), "live");
  EXPECT_EQ(liveStatusText({LiveState::kReconnecting, 3}), "reconnecting (try 3)");
  EXPECT_EQ(liveStatusText({LiveState::kEnded, 0}), "ended");
}

TEST(LiveSource, RetriesBackOffToTheLongestWait) {
  const LiveTiming timing;
  const std::vector<int> seconds = {1, 2, 4, 8, 16, 30, 30, 30};
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    EXPECT_EQ(retryWaitMs(timing, static_cast<int>(i) + 1), seconds[i] * 1000) << "try " << i + 1;
  }
  EXPECT_EQ(retryWaitMs(timing, 1000000), 30000);
  LiveTiming fast;
  fast.firstRetryMs = 50;
  fast.longestRetryMs = 300;
  EXPECT_EQ(retryWaitMs(fast, 3), 200);
  EXPECT_EQ(retryWaitMs(fast, 4), 300);
}

TEST(LiveSource, TheLongestLineFitsTheBudget) {
  EXPECT_EQ(longestLineFor(MemoryBudget(uint64_t{4} << 30)), std::size_t{16} << 20);
  EXPECT_EQ(longestLineFor(MemoryBudget(uint64_t{8} << 20)), std::size_t{1} << 20);
  EXPECT_EQ(longestLineFor(MemoryBudget(1000)), 4096u);
}

// Hands on its script's steps, one per read: bytes, a start over, a failure, the end.
class ScriptedSource : public LiveSource {
 public:
  explicit ScriptedSource(std::vector<std::string> steps)
      : LiveSource(nullptr), steps_(std::move(steps)) {}

 protected:
  std::size_t next(char* into, std::size_t room) override {
    if (steps_.empty()) return end();
    const std::string step = steps_.front();
    steps_.erase(steps_.begin());
    if (step == "start over") return startOver();
    if (step.rfind("fail:", 0) == 0) return fail(step.substr(5));
    const std::size_t size = std::min(room, step.size());
    std::memcpy(into, step.data(), size);
    return size;
  }

 private:
  std::vector<std::string> steps_;
};

TEST(LiveSource, ReadTellsAStartOverOnceAndAFailureForGood) {
  ScriptedSource source({"ab", "start over", "cd", "fail:FILE: broken", "never"});
  char bytes[8];
  EXPECT_EQ(source.read(bytes, sizeof bytes), 2u);
  EXPECT_EQ(source.read(bytes, sizeof bytes), 0u);
  EXPECT_TRUE(source.startedOver());
  EXPECT_FALSE(source.failed());
  EXPECT_EQ(source.read(bytes, sizeof bytes), 2u);
  EXPECT_FALSE(source.startedOver());
  EXPECT_EQ(source.read(bytes, sizeof bytes), 0u);
  EXPECT_TRUE(source.failed());
  EXPECT_FALSE(source.startedOver());
  EXPECT_EQ(source.error(), "FILE: broken");
  EXPECT_EQ(source.status().state, LiveState::kEnded);
  EXPECT_EQ(source.read(bytes, sizeof bytes), 0u);
}

// Waits ten minutes in its first read, telling its status and a note first.
class WaitingSource : public LiveSource {
 public:
  explicit WaitingSource(std::function<void()> onChange) : LiveSource(std::move(onChange)) {}

 protected:
  std::size_t next(char*, std::size_t) override {
    setStatus({LiveState::kReconnecting, 1});
    note("waiting");
    if (!pause(600000)) return end();
    return 0;
  }
};

TEST(LiveSource, AStopFromAnotherThreadEndsAWaitingRead) {
  std::mutex mutex;
  std::condition_variable changed;
  int changes = 0;
  WaitingSource source([&] {
    std::lock_guard<std::mutex> lock(mutex);
    ++changes;
    changed.notify_all();
  });
  EXPECT_EQ(source.status().state, LiveState::kConnecting);
  std::size_t got = 1;
  std::thread reader([&] {
    char byte;
    got = source.read(&byte, 1);
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return changes >= 2; });
  }
  EXPECT_EQ(source.status(), (LiveStatus{LiveState::kReconnecting, 1}));
  EXPECT_EQ(source.takeNotes(), std::vector<std::string>{"waiting"});
  EXPECT_TRUE(source.takeNotes().empty());
  source.stop();
  reader.join();
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(source.stopRequested());
  EXPECT_FALSE(source.failed());
  EXPECT_EQ(source.status().state, LiveState::kEnded);
}

TEST(ReadAhead, HandsOnBytesStartOversAndTheEndInOrder) {
  std::unique_ptr<LiveSource> source = readAhead(
      [](const LiveOptions&) {
        return std::make_unique<ScriptedSource>(
            std::vector<std::string>{"ab", "cd", "start over", "ef", "fail:FILE: broken"});
      },
      LiveOptions());
  std::string read;
  char bytes[1];  // a byte a read: chunks are taken in parts
  while (true) {
    const std::size_t got = source->read(bytes, sizeof bytes);
    if (got > 0) {
      read.append(bytes, got);
    } else if (source->startedOver()) {
      read += '|';
    } else {
      break;
    }
  }
  EXPECT_EQ(read, "abcd|ef");
  EXPECT_TRUE(source->failed());
  EXPECT_EQ(source->error(), "FILE: broken");
}

TEST(ReadAhead, AStopEndsAWaitForTheSourceAndItsStatusIsMirrored) {
  std::mutex mutex;
  std::condition_variable changed;
  int changes = 0;
  LiveOptions options;
  options.onChange = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    ++changes;
    changed.notify_all();
  };
  std::unique_ptr<LiveSource> source = readAhead(
      [](const LiveOptions& own) { return std::make_unique<WaitingSource>(own.onChange); }, options);
  std::size_t got = 1;
  std::thread reader([&] {
    char byte;
    got = source->read(&byte, 1);
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return changes >= 2; });
  }
  EXPECT_EQ(source->status(), (LiveStatus{LiveState::kReconnecting, 1}));
  EXPECT_EQ(source->takeNotes(), std::vector<std::string>{"waiting"});
  source->stop();
  reader.join();
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(source->failed());
}

}  // namespace
