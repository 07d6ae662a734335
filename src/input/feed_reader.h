// Streams an event feed a block at a time and parses its lines on two threads.
//
// Reading a large feed into one fresh buffer would cost a page fault for every page of it;
// a few blocks are filled in turn instead. Lines are independent JSON documents, so blocks
// of whole lines can be parsed in any order, by either thread: a second thread parses the
// blocks as they are read, and this one reads them, hands the parsed ones on strictly in
// file order, and parses a block itself whenever it would otherwise wait. A line longer than
// a block makes the block grow to hold it.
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
  // The bytes still to come as far as known, kUnknown when not: a small feed then takes a
  // block only as large as itself.
  virtual uint64_t expected() const = 0;
  static constexpr uint64_t kUnknown = UINT64_MAX;
};

class FileFeedSource : public FeedSource {
 public:
  // `size`: the file's, when known; kUnknown when not.
  FileFeedSource(std::FILE* file, uint64_t size) : file_(file), left_(size) {}
  std::size_t read(char* into, std::size_t room) override;
  bool failed() const override;
  uint64_t expected() const override { return left_; }

 private:
  std::FILE* file_;
  uint64_t left_;
};

class BytesFeedSource : public FeedSource {
 public:
  explicit BytesFeedSource(std::string_view bytes) : rest_(bytes) {}
  std::size_t read(char* into, std::size_t room) override;
  bool failed() const override { return false; }
  uint64_t expected() const override { return rest_.size(); }

 private:
  std::string_view rest_;
};

struct FeedReadSummary {
  uint64_t lines = 0;        // every line, blank ones included
  uint64_t brokenLines = 0;  // lines that are not a JSON object
  uint64_t firstBroken = 0;  // the first of them, counted from 1
  bool readFailed = false;   // reading stopped at an error before the end
};

constexpr std::size_t kFeedBlockBytes = std::size_t{1} << 20;

// Reads `source` to its end, handing each batch of events to `apply` in the order of the
// lines, on this thread. A UTF-8 byte order mark at the start is passed over. The second
// thread starts only for a feed of more than one block. The budget is asked before a block
// grows for a long line and before the events of a block are made (they are given back);
// throws MemoryBudgetExceeded when it has not enough left.
FeedReadSummary readFeed(FeedSource& source, const MemoryBudget& budget,
                         const std::function<void(const FeedBatch&)>& apply,
                         std::size_t blockBytes = kFeedBlockBytes);

#endif  // STANDINGS_INPUT_FEED_READER_H_
