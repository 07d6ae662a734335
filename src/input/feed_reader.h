// Streams an event feed a chunk at a time and parses its lines on two threads.
//
// Reading a large feed into one fresh buffer would cost a page fault for every page of it;
// a chunk is filled again and again instead. Lines are independent JSON documents, so each
// chunk's whole lines are cut in two at a line end and parsed side by side, and the two
// batches of events are handed on in file order. A line longer than a chunk makes the chunk
// grow to hold it.
#ifndef STANDINGS_INPUT_FEED_READER_H_
#define STANDINGS_INPUT_FEED_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

#include "input/feed_line_parser.h"
#include "input/memory_budget.h"

// Where the feed's bytes come from.
class FeedSource {
 public:
  virtual ~FeedSource() = default;
  // Up to `room` bytes into `into`; 0 at the end, or when reading failed.
  virtual std::size_t read(char* into, std::size_t room) = 0;
  // Whether the end came from a failed read.
  virtual bool failed() const = 0;
};

class FileFeedSource : public FeedSource {
 public:
  explicit FileFeedSource(std::FILE* file) : file_(file) {}
  std::size_t read(char* into, std::size_t room) override;
  bool failed() const override;

 private:
  std::FILE* file_;
};

class BytesFeedSource : public FeedSource {
 public:
  explicit BytesFeedSource(std::string_view bytes) : rest_(bytes) {}
  std::size_t read(char* into, std::size_t room) override;
  bool failed() const override { return false; }

 private:
  std::string_view rest_;
};

struct FeedReadSummary {
  uint64_t lines = 0;        // every line, blank ones included
  uint64_t brokenLines = 0;  // lines that are not a JSON object
  uint64_t firstBroken = 0;  // the first of them, counted from 1
  bool readFailed = false;   // reading stopped at an error before the end
};

constexpr std::size_t kFeedChunkBytes = std::size_t{4} << 20;

// Reads `source` to its end, handing each batch of events to `apply` in the order of the
// lines. A UTF-8 byte order mark at the start is passed over. The budget is asked before a
// chunk grows for a long line and before the events of a chunk are made (they are given
// back); throws MemoryBudgetExceeded when it has not enough left.
FeedReadSummary readFeed(FeedSource& source, const MemoryBudget& budget,
                         const std::function<void(const FeedBatch&)>& apply,
                         std::size_t chunkBytes = kFeedChunkBytes);

#endif  // STANDINGS_INPUT_FEED_READER_H_
