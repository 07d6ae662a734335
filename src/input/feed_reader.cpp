#include "input/feed_reader.h"

#include <atomic>
#include <string_view>

#include "support/block_pipeline.h"

namespace {

// Blocks in turn: enough that the reading, the two parsers and the applying each have one.
constexpr int kBlocks = 6;
// Bytes after a block's lines: one to end a last line without a line feed in place, and the
// rest for RapidJSON, which looks at strings and blanks 16 aligned bytes at a time and so
// may read up to 15 bytes past the end of a line.
constexpr std::size_t kPadding = 16;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The events a block keeps room for from one block to the next: those of a block of
// ordinary lines (about a hundred bytes an event), so that they are not faulted in afresh
// for every block. Counted for the whole reading; a block that needs more gives the rest
// back once applied.
std::size_t keptEvents(std::size_t blockBytes) { return blockBytes / 64; }

// Where a block's lines start: past a byte order mark that starts the feed.
std::size_t linesStart(const BlockPipeline::Block& block) {
  const bool marked = block.sequence == 0 && block.size >= kByteOrderMark.size() &&
                      std::string_view(block.data, kByteOrderMark.size()) == kByteOrderMark;
  return marked ? kByteOrderMark.size() : 0;
}

// Gives back what the reading took for the whole of it, however it ends.
class Taken {
 public:
  Taken(MemoryBudget& budget, uint64_t bytes, const char* what) : budget_(budget), bytes_(bytes) {
    budget.take(bytes, what);
  }
  ~Taken() { budget_.give(bytes_); }
  Taken(const Taken&) = delete;
  Taken& operator=(const Taken&) = delete;

 private:
  MemoryBudget& budget_;
  uint64_t bytes_;
};

}  // namespace

FeedReadSummary readFeed(std::string_view head, ByteSource& rest, MemoryBudget& budget,
                         const std::function<void(const FeedBatch&)>& apply,
                         std::size_t blockBytes) {
  budget.check(blockBytes * kBlocks, "reading the feed");
  const Taken keptRoom(budget, uint64_t{kBlocks} * keptEvents(blockBytes) * sizeof(FeedEvent),
                       "reading the feed");
  FeedLineParser parsers[2];
  FeedBatch batches[kBlocks];
  // What parsing each block's lines may hold, counted in the budget from when the block is
  // let through to be parsed until its events are applied and given back.
  FeedParseScratch scratches[kBlocks];

  BlockPipeline::Settings settings;
  settings.blockBytes = blockBytes;
  settings.blocks = kBlocks;
  settings.padding = kPadding;
  settings.growForLongLines = true;
  // A file's blocks are read by either thread, and a block that grows for a long line is
  // checked against what the budget had left when the last batch was applied: the budget's
  // count is this thread's, and a block read here between two batches met the same.
  settings.readOnEitherThread = rest.expected() != ByteSource::kUnknown;
  std::atomic<uint64_t> left{budget.left()};
  settings.beforeTaking = [&budget, &left](std::size_t capacity) {
    MemoryBudget asLeft(budget.limit());
    asLeft.take(budget.limit() - left.load(std::memory_order_relaxed), "");
    asLeft.check(capacity, "a line of the feed");
  };
  settings.afterReading = [&scratches](const BlockPipeline::Block& block) {
    const char* const lines = block.data + linesStart(block);
    scratches[block.slot] = feedParseScratch(lines, block.data + block.size);
  };
  // What parsing a block may hold waits for the blocks ahead to give theirs back where the
  // budget cannot take it beside them; alone, it is refused.
  settings.admit = [&budget, &scratches](const BlockPipeline::Block& block, bool alone) {
    const uint64_t bytes = scratches[block.slot].bytes();
    if (budget.left() < bytes && !alone) return false;
    budget.take(bytes, "the events of a part of the feed");
    return true;
  };
  BlockPipeline pipeline(rest, head, settings, [&](BlockPipeline::Block& block, int worker) {
    FeedBatch& batch = batches[block.slot];
    batch.clear();
    char* const begin = block.data + linesStart(block);
    char* const end = block.data + block.size;
    if (begin != end) parsers[worker].parse(begin, end, scratches[block.slot], batch);
  });
  FeedReadSummary summary;
  while (const BlockPipeline::Block* block = pipeline.next()) {
    FeedBatch& batch = batches[block->slot];
    if (batch.brokenLines != 0 && summary.brokenLines == 0) {
      summary.firstBroken = summary.lines + batch.firstBroken;
    }
    summary.brokenLines += batch.brokenLines;
    summary.lines += batch.lines;
    apply(batch);
    batch.release(keptEvents(blockBytes));
    budget.give(scratches[block->slot].bytes());
    scratches[block->slot] = FeedParseScratch();
    left.store(budget.left(), std::memory_order_relaxed);
  }
  summary.readFailed = pipeline.readError() != 0;
  return summary;
}
