/*
 * Holds the part every live source shares. read() clears the start-over flag and returns 0 at the
 * end before it hands off to next(). Status, notes and the stop request sit behind one mutex, so
 * any thread may read or set them. The helpers fail(), startOver() and end() record why next()
 * returned 0 and give that 0 back for it to return. setStatus() and note() call onChange only
 * after the lock is released.
 */
#include "input/live_source.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "input/memory_budget.h"

bool operator==(const LiveStatus& a, const LiveStatus& b) {
  return a.state == b.state && a.attempt == b.attempt;
}

std::string liveStatusText(const LiveStatus& status) {
  // kEnded, and any value outside the four cases, leaves the switch and gives "ended".
  switch (status.state) {
    case LiveState::kConnecting:
      return "connecting";
    case LiveState::kLive:
      return "live";
    case LiveState::kReconnecting:
      return "reconnecting (try " + std::to_string(status.attempt) + ")";
    case LiveState::kEnded:
      break;
  }
  return "ended";
}

// The wait doubles once per attempt after the first and stops doubling once it reaches the
// ceiling, so the 64-bit value cannot overflow. With the defaults, attempt 5 gives 16000; attempt
// 6 doubles to 32000, which is cut to 30000. Attempt 0 or less gives firstRetryMs, and a negative
// firstRetryMs counts as 0.
int retryWaitMs(const LiveTiming& timing, int attempt) {
  int64_t wait = std::max(timing.firstRetryMs, 0);
  for (int i = 1; i < attempt && wait < timing.longestRetryMs; ++i) wait *= 2;
  return static_cast<int>(std::min<int64_t>(wait, timing.longestRetryMs));
}

std::size_t longestLineFor(const MemoryBudget& budget) {
  // The line is held while it comes, and the consumer may hold it again to parse it.
  const uint64_t share = budget.left() / 8;
  return static_cast<std::size_t>(std::max<uint64_t>(
      std::min<uint64_t>(share, LiveOptions().longestLine), 4096));
}

LiveSource::LiveSource(std::function<void()> onChange) : onChange_(std::move(onChange)) {}

std::size_t LiveSource::read(char* into, std::size_t room) {
  startedOver_ = false;
  if (ended_ || room == 0) return 0;
  return next(into, room);
}

void LiveSource::stop() {
  {
    // The flag is set under the mutex before the notify, so a pause() between its predicate check
    // and its wait cannot miss the stop.
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = true;
  }
  stopSignal_.notify_all();
  interrupt();
}

LiveStatus LiveSource::status() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

std::vector<std::string> LiveSource::takeNotes() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> notes;
  notes.swap(notes_);
  return notes;
}

bool LiveSource::pause(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // wait_for with a predicate returns the predicate's value, so a stop gives false at once; a
  // negative ms waits not at all.
  return !stopSignal_.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)),
                               [this] { return stopRequested_.load(); });
}

void LiveSource::setStatus(LiveStatus status) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (status_ == status) return;
    status_ = status;
  }
  changed();
}

void LiveSource::note(std::string text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    notes_.push_back(std::move(text));
  }
  changed();
}

std::size_t LiveSource::fail(std::string error) {
  error_ = std::move(error);
  return end();
}

std::size_t LiveSource::startOver() {
  startedOver_ = true;
  return 0;
}

std::size_t LiveSource::end() {
  ended_ = true;
  setStatus({LiveState::kEnded, 0});
  return 0;
}

void LiveSource::changed() {
  if (onChange_) onChange_();
}
