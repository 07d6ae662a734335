// Reads an input ahead in blocks and has each block worked on while the ones after it are
// read, on a second thread too; hands the blocks back in input order, worked. The one
// read-ahead scheme of every input format: the format's work is its own (taking the lines of
// a feed apart, a run log's text-mode rules and its runs parsed ahead), the reading, the
// threads and the order are this.
//
// Copying a large input out of the OS's file cache and taking it apart are both work for a
// processor: the thread that asks for blocks reads them and works on them whenever it would
// otherwise wait, and a second thread works on blocks as they are read. A few blocks are used
// in turn, so a large input needs no fresh memory for its bytes.
//
// A block ends right after the last line feed read into it, and the start of the line that
// goes on is carried to the next block, so that a block holds whole lines wherever lines are
// shorter than a block. A longer line makes the block grow to hold it, when the caller allows;
// otherwise the block goes on as it stands, ending inside the line.
#ifndef STANDINGS_SUPPORT_BLOCK_PIPELINE_H_
#define STANDINGS_SUPPORT_BLOCK_PIPELINE_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/byte_source.h"

class BlockPipeline {
 public:
  struct Block {
    char* data = nullptr;  // its bytes, writable, with `padding` writable bytes after them
    std::size_t size = 0;
    uint64_t sequence = 0;  // 0 for the input's first
    uint64_t offset = 0;    // of its first byte in the input
    // Its first byte starts a line: it is the first block, or the one before ended right
    // after a line feed.
    bool startsLine = true;
    int slot = 0;  // which of the blocks in turn it is, 0 to blocks - 1: for results kept beside
  };
  // Works on a block, on either thread: `worker` is 0 on the thread that asks for blocks,
  // 1 on the second, so that each can keep state of its own. An exception it throws comes
  // out of next() when that block's turn comes.
  using Work = std::function<void(Block& block, int worker)>;

  struct Settings {
    std::size_t blockBytes = std::size_t{1} << 20;
    int blocks = 6;  // used in turn
    std::size_t padding = 0;
    // Lets a line longer than a block grow the block to hold it.
    bool growForLongLines = false;
    // Called with a block's new capacity before its memory is taken or grown, on the thread
    // that reads it; may throw to refuse it (the exception comes out of next() in the
    // block's turn, and nothing is read after it).
    std::function<void(std::size_t capacity)> beforeTaking;
    // Called with each block once it is read, before it is worked on, on the same thread;
    // may throw as beforeTaking.
    std::function<void(const Block& block)> afterReading;
    // Called in input order for each block read, on the thread that asks for blocks, before
    // the block may be worked on: false holds it (and every block after it) back until a
    // block before it is given back; `alone` when none is outstanding, and it must then be
    // let through or refused (by throwing, which comes out of next()). Without it, every
    // block is worked on as soon as it is read.
    std::function<bool(const Block& block, bool alone)> admit;
    // Whether a second thread works on blocks; it starts once a second block is read.
    bool secondThread = true;
    // Whether the second thread reads blocks too, when it has none to work on (and calls
    // the callbacks above there). Only for a source whose reads end: stopping waits for a
    // read under way.
    bool readOnEitherThread = false;
  };

  // `head`: bytes already read from the input's start, which come before the rest of
  // `source`. Neither the source nor `work` is used before the first next().
  BlockPipeline(ByteSource& source, std::string_view head, Settings settings, Work work);
  // Stops the second thread and waits for it.
  ~BlockPipeline();
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;

  // The next block in input order, worked on; null at the end of the input. The block
  // returned before is given back and must not be used any more.
  const Block* next();

  // The errno of a read that failed (EIO where it set none), which ended the input; 0 while
  // every read has succeeded. Set as the blocks are read, ahead of those delivered.
  int readError() const { return readError_.load(std::memory_order_relaxed); }
  // The input's size, the head included, as the source expected it at the start;
  // ByteSource::kUnknown when it could not tell.
  uint64_t expectedSize() const { return expectedSize_; }

 private:
  // kRead: read, not yet admitted for work; kFilled: admitted, to be worked on.
  enum class State { kFree, kRead, kFilled, kWorking, kWorked, kDelivered };
  struct Slot {
    char* memory = nullptr;
    std::size_t capacity = 0;  // without the padding
    bool ownMemory = false;    // its own, not a share of the arena
    Block block;
    State state = State::kFree;
    std::exception_ptr failure;  // what its work threw
  };

  bool mayRead(int worker) const;
  Slot* readNext(std::unique_lock<std::mutex>& lock);
  Slot* unclaimed();
  void fill(Slot& slot);
  void grow(Slot& slot, std::size_t capacity, std::size_t keep);
  void release(Slot& slot);
  void workOnSecondThread();
  void admitRead(std::unique_lock<std::mutex>& lock);
  void workOn(Slot& slot, int worker, std::unique_lock<std::mutex>& lock);
  Slot& slotOf(uint64_t sequence) { return slots_[sequence % slots_.size()]; }
  const Slot& slotOf(uint64_t sequence) const { return slots_[sequence % slots_.size()]; }

  ByteSource& source_;
  Settings settings_;
  Work work_;
  std::vector<Slot> slots_;
  char* arena_ = nullptr;  // the blocks' memory while they are of the usual size
  uint64_t expectedSize_;
  // The reading thread's own (one reads at a time):
  std::string carry_;  // the head, then the start of a line the next block goes on with
  bool carryStartsLine_ = true;
  uint64_t offset_ = 0;  // of the carry's first byte
  std::atomic<int> readError_{0};

  // Blocks are read, admitted and delivered in the order of these counts.
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t filled_ = 0;
  uint64_t admitted_ = 0;
  uint64_t delivered_ = 0;
  bool reading_ = false;  // a thread is reading a block
  bool atEnd_ = false;    // nothing more will be read
  std::exception_ptr readFailure_;
  bool stopping_ = false;
  std::thread second_;
};

#endif  // STANDINGS_SUPPORT_BLOCK_PIPELINE_H_
