// Reads an event feed a block of lines at a time and parses its lines on two threads.
//
// Lines are independent JSON documents, so blocks of whole lines can be parsed in any order,
// by either thread (support/block_pipeline.h: the second thread parses blocks as they are
// read, this one reads them, hands the parsed ones on strictly in file order, and parses a
// block itself whenever it would otherwise wait). A line longer than a block makes the block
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
#include "support/byte_source.h"

struct FeedReadSummary {
  uint64_t lines = 0;        // every line, blank ones included
  uint64_t brokenLines = 0;  // lines that are not a JSON object
  uint64_t firstBroken = 0;  // the first of them, counted from 1
  bool readFailed = false;   // reading stopped at an error before the end
};

constexpr std::size_t kFeedBlockBytes = std::size_t{1} << 20;

// Reads the feed, `head` (bytes already read from its start) and then `rest` to its end,
// handing each batch of events to `apply` in the order of the lines, on this thread. A UTF-8
// byte order mark at the start is passed over. The second thread starts only for a feed of
// more than one block. The budget is asked before a block grows for a long line; what
// parsing a block may hold (feed_line_parser.h) is taken from it before the block is parsed
// and given back once its events are applied. Throws MemoryBudgetExceeded when it has not
// enough left.
FeedReadSummary readFeed(std::string_view head, ByteSource& rest, MemoryBudget& budget,
                         const std::function<void(const FeedBatch&)>& apply,
                         std::size_t blockBytes = kFeedBlockBytes);

#endif  // STANDINGS_INPUT_FEED_READER_H_
