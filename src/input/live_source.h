// A contest followed while it runs: bytes that keep coming from a pipe, a file that grows,
// or a contest server's event feed, read through ByteSource like any other input.
//
// How a consumer uses one. One thread (not the one that waits on keys) reads:
//
//   for (;;) {
//     const std::size_t got = source.read(buffer, size);  // waits for at least one byte
//     if (got > 0) { ...take the bytes...; continue; }
//     if (source.startedOver()) { ...drop everything read so far...; continue; }
//     break;  // the end: failed() and error() tell a failure, stopRequested() a stop
//   }
//
// Any thread may call stop() (Esc pressed, or the feed's end_of_updates seen): a read()
// waiting for bytes, for a reconnection or for a file to grow returns 0 promptly. Any thread
// may ask status() and takeNotes(); the source calls LiveOptions::onChange each time either
// has something new (on the reading thread, or on a thread of the source's own), so that a
// consumer can wake the wait of the thread that shows them. A data arrival the reading thread
// sees itself, as read() returns: it wakes that wait itself once it has taken the bytes.
//
// A failure before the first byte (a server refusing, a missing file) is the input's: the
// program's status 2. After that a server's failures are retried and never end the reading;
// a pipe's or file's read error ends it with whatever was read.
#ifndef STANDINGS_INPUT_LIVE_SOURCE_H_
#define STANDINGS_INPUT_LIVE_SOURCE_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/byte_source.h"

enum class LiveState {
  kConnecting,    // before the first byte or answer
  kLive,          // reading; bytes come as they are written
  kReconnecting,  // the connection was lost: waiting to try again, or trying
  kEnded,         // read() has given its last byte: the end, a failure or a stop
};

struct LiveStatus {
  LiveState state = LiveState::kConnecting;
  int attempt = 0;  // kReconnecting: the try under way or waited for, from 1
};

bool operator==(const LiveStatus& a, const LiveStatus& b);

// "connecting", "live", "reconnecting (try 3)", "ended": for the view's footer.
std::string liveStatusText(const LiveStatus& status);

// The times a source keeps; tests make them short.
struct LiveTiming {
  int pollMs = 250;            // a growing file's size is looked at this often
  int deadLinkMs = 150000;     // no byte from a server for this long: the link is dead
  int firstRetryMs = 1000;     // the wait before the first try again, doubled at each try
  int longestRetryMs = 30000;  // ... up to this
};

// The wait before try `attempt` (from 1): 1, 2, 4, 8, 16, 30, 30... seconds by default.
int retryWaitMs(const LiveTiming& timing, int attempt);

struct LiveOptions {
  LiveTiming timing;
  // The longest line a source that hands out whole lines holds (longestLineFor()); a longer
  // one is passed over with a note, its line feed handed on in its place.
  std::size_t longestLine = std::size_t{16} << 20;
  // Called when status() or the notes change, on the reading thread or one of the source's
  // own (the two may overlap): must be safe to call from two threads at once, must not
  // block, nor call into the source but for status() and takeNotes(). Never called before
  // the first read().
  std::function<void()> onChange;
};

class MemoryBudget;
// The longest line for a budget: 16 MiB, less where the budget has little left.
std::size_t longestLineFor(const MemoryBudget& budget);

class LiveSource : public ByteSource {
 public:
  ~LiveSource() override = default;
  LiveSource(const LiveSource&) = delete;
  LiveSource& operator=(const LiveSource&) = delete;

  // Up to `room` bytes, waiting for at least one; 0 at the end, at a failure, after stop(),
  // or when the input must be read again from its start (startedOver()). Reading thread.
  std::size_t read(char* into, std::size_t room) final;
  bool failed() const final { return !error_.empty(); }
  uint64_t expected() const final { return kUnknown; }

  // After read() gave 0: everything read so far is void (a file truncated or replaced, a
  // server that no longer knows where the reading stood), and the next read() gives the input
  // from its start. Reading thread.
  bool startedOver() const { return startedOver_; }
  // Why reading failed, one line to follow "standings: " (`URL: wrong user or password`);
  // empty when it did not. Reading thread.
  const std::string& error() const { return error_; }

  // Any thread.
  void stop();
  bool stopRequested() const { return stopRequested_.load(); }
  LiveStatus status() const;
  // The notes given since the last call, one line each, in order ("FILE was truncated: read
  // again from its start").
  std::vector<std::string> takeNotes();

 protected:
  explicit LiveSource(std::function<void()> onChange);

  // read() without its bookkeeping: the same contract, startedOver() already cleared.
  virtual std::size_t next(char* into, std::size_t room) = 0;
  // Makes the reading thread's wait return; called by stop(), on the stopping thread, after
  // stopRequested() has become true. The waits of pause() need nothing from it.
  virtual void interrupt() {}

  // Waits `ms`, or until stop(): false when stopped.
  bool pause(int ms);
  void setStatus(LiveStatus status);
  void note(std::string text);
  // Ends reading with a failure; returns 0, for next() to return.
  std::size_t fail(std::string error);
  // Ends this reading of the input; returns 0, for next() to return.
  std::size_t startOver();
  // Ends reading (status kEnded); returns 0, for next() to return.
  std::size_t end();

 private:
  void changed();

  std::function<void()> onChange_;
  std::atomic<bool> stopRequested_{false};
  mutable std::mutex mutex_;
  std::condition_variable stopSignal_;
  LiveStatus status_;
  std::vector<std::string> notes_;
  // The reading thread's own.
  std::string error_;
  bool startedOver_ = false;
  bool ended_ = false;
};

#endif  // STANDINGS_INPUT_LIVE_SOURCE_H_
