#include "input/feed_reader.h"

#include <atomic>
#include <string_view>

#include "support/block_pipeline.h"

namespace {

// What parsing may hold per byte of lines, at most: the events of a line, and of each
// object of a collection given whole, and the parser's stack. Given back block by block.
constexpr uint64_t kScratchPerByte = 24;
// Blocks in turn: enough that the reading, the two parsers and the applying each have one.
constexpr int kBlocks = 6;
// Bytes after a block's lines: one to end a last line without a line feed in place, and the
// rest for RapidJSON, which looks at strings and blanks 16 aligned bytes at a time and so
// may read up to 15 bytes past the end of a line.
constexpr std::size_t kPadding = 16;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where a block's lines start: past a byte order mark that starts the feed.
std::size_t linesStart(const BlockPipeline::Block& block) {
  const bool marked = block.sequence == 0 && block.size >= kByteOrderMark.size() &&
                      std::string_view(block.data, kByteOrderMark.size()) == kByteOrderMark;
  return marked ? kByteOrderMark.size() : 0;
}

}  // namespace

FeedReadSummary readFeed(std::string_view head, ByteSource& rest, const MemoryBudget& budget,
                         const std::function<void(const FeedBatch&)>& apply,
                         std::size_t blockBytes) {
  budget.check(blockBytes * kBlocks, "reading the feed");
  FeedLineParser parsers[2];
  FeedBatch batches[kBlocks];
  BlockPipeline::Settings settings;
  settings.blockBytes = blockBytes;
  settings.blocks = kBlocks;
  settings.padding = kPadding;
  settings.growForLongLines = true;
  // A file's blocks are read by either thread, and checked against what the budget had left
  // when the last batch was applied: the budget's count is this thread's, and a block read
  // here between two batches met the same.
  settings.readOnEitherThread = rest.expected() != ByteSource::kUnknown;
  std::atomic<uint64_t> left{budget.left()};
  const auto check = [&budget, &left](uint64_t bytes, const char* what) {
    MemoryBudget asLeft(budget.limit());
    asLeft.take(budget.limit() - left.load(std::memory_order_relaxed), what);
    asLeft.check(bytes, what);
  };
  settings.beforeTaking = [&check](std::size_t capacity) { check(capacity, "a line of the feed"); };
  settings.afterReading = [&check](const BlockPipeline::Block& block) {
    const std::size_t lines = block.size - linesStart(block);
    if (lines != 0) check(lines * kScratchPerByte, "the events of a part of the feed");
  };
  BlockPipeline pipeline(rest, head, settings, [&](BlockPipeline::Block& block, int worker) {
    FeedBatch& batch = batches[block.slot];
    batch.clear();
    char* const begin = block.data + linesStart(block);
    char* const end = block.data + block.size;
    if (begin != end) parsers[worker].parse(begin, end, batch);
  });
  FeedReadSummary summary;
  while (const BlockPipeline::Block* block = pipeline.next()) {
    const FeedBatch& batch = batches[block->slot];
    if (batch.brokenLines != 0 && summary.brokenLines == 0) {
      summary.firstBroken = summary.lines + batch.firstBroken;
    }
    summary.brokenLines += batch.brokenLines;
    summary.lines += batch.lines;
    apply(batch);
    left.store(budget.left(), std::memory_order_relaxed);
  }
  summary.readFailed = pipeline.readError() != 0;
  return summary;
}
