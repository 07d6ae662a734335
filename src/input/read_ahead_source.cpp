#include "input/read_ahead_source.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Chunks in turn, each as large as a read of the feed reader: enough that the thread can
// read on while the reader takes one and parses another.
constexpr int kChunks = 4;
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

class ReadAheadSource : public LiveSource {
 public:
  ReadAheadSource(const std::function<std::unique_ptr<LiveSource>(const LiveOptions&)>& open,
                  const LiveOptions& options)
      : LiveSource(options.onChange) {
    LiveOptions own = options;
    own.onChange = [this] { mirror(); };
    inner_ = open(own);
    mirror();
  }
  ~ReadAheadSource() override {
    inner_->stop();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      leaving_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 protected:
  std::size_t next(char* into, std::size_t room) override;
  void interrupt() override {
    inner_->stop();
    std::lock_guard<std::mutex> lock(mutex_);
    changed_.notify_all();
  }

 private:
  enum class Kind { kBytes, kStartOver, kEnd };
  struct Chunk {
    std::vector<char> bytes;
    std::size_t size = 0;
    std::size_t taken = 0;
    Kind kind = Kind::kBytes;
    bool full = false;
  };

  // The inner source's status and notes, made this one's.
  void mirror() {
    setStatus(inner_->status());
    for (std::string& text : inner_->takeNotes()) note(std::move(text));
  }
  void readOn();

  std::unique_ptr<LiveSource> inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Chunk chunks_[kChunks];
  int nextToFill_ = 0;
  int nextToTake_ = 0;
  bool leaving_ = false;
  std::string innerError_;  // the inner source's, at its end
  std::thread thread_;       // started by the first read
};

void ReadAheadSource::readOn() {
  while (true) {
    Chunk& chunk = chunks_[nextToFill_];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return !chunk.full || leaving_; });
      if (leaving_) return;
    }
    // The chunk is free: this thread's alone until it is marked full.
    const std::size_t got = inner_->read(chunk.bytes.data(), chunk.bytes.size());
    chunk.size = got;
    chunk.taken = 0;
    chunk.kind = got > 0 ? Kind::kBytes : inner_->startedOver() ? Kind::kStartOver : Kind::kEnd;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (chunk.kind == Kind::kEnd) innerError_ = inner_->error();
      chunk.full = true;
    }
    changed_.notify_all();
    nextToFill_ = (nextToFill_ + 1) % kChunks;
    if (chunk.kind == Kind::kEnd) return;
  }
}

std::size_t ReadAheadSource::next(char* into, std::size_t room) {
  // The reading starts with the first read, as any source's does.
  if (!thread_.joinable()) {
    for (Chunk& chunk : chunks_) chunk.bytes.resize(kChunkBytes);
    thread_ = std::thread([this] { readOn(); });
  }
  Chunk& chunk = chunks_[nextToTake_];
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return chunk.full || stopRequested(); });
  if (stopRequested()) {
    lock.unlock();
    return end();
  }
  if (chunk.kind != Kind::kBytes) {
    const Kind kind = chunk.kind;
    const std::string error = innerError_;
    if (kind == Kind::kStartOver) {
      chunk.full = false;
      nextToTake_ = (nextToTake_ + 1) % kChunks;
      lock.unlock();
      changed_.notify_all();
      return startOver();
    }
    lock.unlock();
    return error.empty() ? end() : fail(error);
  }
  // The chunk is full: the reader's alone until it is given back.
  lock.unlock();
  const std::size_t size = std::min(room, chunk.size - chunk.taken);
  std::memcpy(into, chunk.bytes.data() + chunk.taken, size);
  chunk.taken += size;
  if (chunk.taken == chunk.size) {
    lock.lock();
    chunk.full = false;
    nextToTake_ = (nextToTake_ + 1) % kChunks;
    lock.unlock();
    changed_.notify_all();
  }
  return size;
}

}  // namespace

std::unique_ptr<LiveSource> readAhead(
    const std::function<std::unique_ptr<LiveSource>(const LiveOptions&)>& open,
    const LiveOptions& options) {
  return std::make_unique<ReadAheadSource>(open, options);
}
