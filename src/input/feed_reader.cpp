#include "input/feed_reader.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Blocks in turn: enough that the reading, the two parsers and the applying each have one.
constexpr std::size_t kBlocks = 6;
// Bytes after a block's lines: one to end a last line without a line feed in place, and the
// rest for RapidJSON, which looks at strings and blanks 16 aligned bytes at a time and so
// may read up to 15 bytes past the end of a line.
constexpr std::size_t kPadding = 16;

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// The events a block keeps room for from one block to the next: those of a block of
// ordinary lines (about a hundred bytes an event), so that they are not faulted in afresh
// for every block. Counted for the whole reading; a block that needs more gives the rest
// back once applied.
std::size_t keptEvents(std::size_t blockBytes) { return blockBytes / 64; }

// Just past the last line feed in [begin, end); nullptr when none.
char* pastLastLineFeed(char* begin, char* end) {
  for (char* at = end; at > begin; --at) {
    if (at[-1] == '\n') return at;
  }
  return nullptr;
}

enum class BlockState { kFree, kFilled, kParsing, kParsed };

struct Block {
  std::vector<char> bytes;  // what it holds, then kPadding bytes
  std::size_t begin = 0;    // where the lines start (past a byte order mark)
  std::size_t end = 0;      // where they end
  FeedBatch batch;
  // What parsing the block's lines may hold, counted in the budget from when the block is
  // filled until its events are applied and given back.
  FeedParseScratch scratch;
  BlockState state = BlockState::kFree;
};

class BlockReader {
 public:
  BlockReader(ByteSource& source, MemoryBudget& budget, std::size_t blockBytes)
      : source_(source), budget_(budget), blockBytes_(blockBytes) {}

  ~BlockReader() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (second_.joinable()) second_.join();
  }

  FeedReadSummary run(const std::function<void(const FeedBatch&)>& apply);

 private:
  Block& block(uint64_t sequence) { return blocks_[sequence % kBlocks]; }
  void fill(Block& block);
  void parseOnSecondThread();

  ByteSource& source_;
  MemoryBudget& budget_;
  std::size_t blockBytes_;
  Block blocks_[kBlocks];
  std::vector<char> carry_;  // the start of a line that the next block continues
  bool atStart_ = true;
  bool atEnd_ = false;
  bool waitingForRoom_ = false;  // the block after the filled ones is read, not yet counted
  FeedReadSummary summary_;
  FeedLineParser parsers_[2];

  // Blocks are filled, parsed and applied in the order of these counts.
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t filled_ = 0;
  uint64_t claimed_ = 0;
  bool stopping_ = false;
  std::exception_ptr secondFailed_;
  std::thread second_;
};

void BlockReader::fill(Block& block) {
  // Room for the carried start of a line and as much again of what follows it; for a feed
  // smaller than a block, room for the whole of it and a byte more, so that its end is
  // seen before the block is full (more room is made should the feed be longer).
  std::size_t capacity = std::max(blockBytes_, 2 * carry_.size());
  const uint64_t expected = source_.expected();
  if (expected < capacity - carry_.size()) {
    capacity = carry_.size() + static_cast<std::size_t>(expected) + 1;
  }
  if (block.bytes.size() < capacity + kPadding) {
    budget_.check(capacity, "a line of the feed");
    block.bytes.resize(capacity + kPadding);
  }
  std::size_t size = carry_.size();
  std::copy(carry_.begin(), carry_.end(), block.bytes.begin());
  carry_.clear();
  block.begin = 0;
  std::size_t linesEnd = 0;
  for (;;) {
    if (atEnd_) {
      linesEnd = size;
      break;
    }
    const std::size_t room = block.bytes.size() - kPadding - size;
    const std::size_t got = source_.read(block.bytes.data() + size, room);
    if (got == 0) {
      atEnd_ = true;
      summary_.readFailed = source_.failed();
      continue;
    }
    size += got;
    if (atStart_ && size >= 3) {
      atStart_ = false;
      if (std::memcmp(block.bytes.data(), kByteOrderMark, 3) == 0) block.begin = 3;
    }
    if (size < block.bytes.size() - kPadding) continue;
    char* data = block.bytes.data();
    if (char* end = pastLastLineFeed(data + block.begin, data + size)) {
      linesEnd = static_cast<std::size_t>(end - data);
      break;
    }
    // Not one whole line in the block: it grows for the line to fit.
    const std::size_t grown = (block.bytes.size() - kPadding) * 2;
    budget_.check(grown, "a line of the feed");
    block.bytes.resize(grown + kPadding);
  }
  carry_.assign(block.bytes.begin() + static_cast<std::ptrdiff_t>(linesEnd),
                block.bytes.begin() + static_cast<std::ptrdiff_t>(size));
  block.end = linesEnd;
  if (block.end > block.begin) {
    const char* lines = block.bytes.data();
    block.scratch = feedParseScratch(lines + block.begin, lines + block.end);
  }
}

void BlockReader::parseOnSecondThread() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || claimed_ < filled_; });
    if (stopping_) return;
    Block& b = block(claimed_++);
    b.state = BlockState::kParsing;
    lock.unlock();
    try {
      parsers_[1].parse(b.bytes.data() + b.begin, b.bytes.data() + b.end, b.scratch, b.batch);
    } catch (...) {
      lock.lock();
      secondFailed_ = std::current_exception();
      b.state = BlockState::kParsed;
      changed_.notify_all();
      return;
    }
    lock.lock();
    b.state = BlockState::kParsed;
    changed_.notify_all();
  }
}

FeedReadSummary BlockReader::run(const std::function<void(const FeedBatch&)>& apply) {
  uint64_t applied = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Applying first gives blocks back for reading; reading next keeps the second thread
    // busy; parsing here rather than waiting.
    if (applied < filled_ && block(applied).state == BlockState::kParsed) {
      if (secondFailed_) std::rethrow_exception(secondFailed_);
      Block& b = block(applied);
      lock.unlock();
      if (b.batch.brokenLines != 0 && summary_.brokenLines == 0) {
        summary_.firstBroken = summary_.lines + b.batch.firstBroken;
      }
      summary_.brokenLines += b.batch.brokenLines;
      summary_.lines += b.batch.lines;
      apply(b.batch);
      b.batch.release(keptEvents(blockBytes_));
      budget_.give(b.scratch.bytes());
      b.scratch = FeedParseScratch();
      lock.lock();
      b.state = BlockState::kFree;
      ++applied;
    } else if (waitingForRoom_
                   ? budget_.left() >= block(filled_).scratch.bytes() || applied == filled_
                   : !atEnd_ && filled_ - applied < kBlocks) {
      Block& b = block(filled_);
      if (!waitingForRoom_) {
        lock.unlock();
        fill(b);
        b.batch.release(keptEvents(blockBytes_));
        lock.lock();
        if (b.end <= b.begin) continue;  // nothing came
      }
      // What parsing it may hold waits for the blocks ahead to give theirs back where the
      // budget cannot take it beside them; alone, it is refused.
      waitingForRoom_ = budget_.left() < b.scratch.bytes() && applied < filled_;
      if (waitingForRoom_) continue;
      budget_.take(b.scratch.bytes(), "the events of a part of the feed");
      b.state = BlockState::kFilled;
      ++filled_;
      if (filled_ == 2) {
        // Without a second thread this one parses every block itself.
        try {
          second_ = std::thread(&BlockReader::parseOnSecondThread, this);
        } catch (const std::system_error&) {
        }
      }
      changed_.notify_all();
    } else if (claimed_ < filled_) {
      Block& b = block(claimed_++);
      b.state = BlockState::kParsing;
      lock.unlock();
      parsers_[0].parse(b.bytes.data() + b.begin, b.bytes.data() + b.end, b.scratch, b.batch);
      lock.lock();
      b.state = BlockState::kParsed;
    } else if (atEnd_ && applied == filled_) {
      return summary_;
    } else {
      changed_.wait(lock);
    }
  }
}

}  // namespace

FeedReadSummary readFeed(ByteSource& source, MemoryBudget& budget,
                         const std::function<void(const FeedBatch&)>& apply,
                         std::size_t blockBytes) {
  budget.check(blockBytes * kBlocks, "reading the feed");
  const uint64_t keptRoom = uint64_t{kBlocks} * keptEvents(blockBytes) * sizeof(FeedEvent);
  budget.take(keptRoom, "reading the feed");
  FeedReadSummary summary;
  {
    BlockReader reader(source, budget, blockBytes);
    try {
      summary = reader.run(apply);
    } catch (...) {
      budget.give(keptRoom);
      throw;
    }
  }
  budget.give(keptRoom);
  return summary;
}
