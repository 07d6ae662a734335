// Takes a block of the event feed's lines apart into events (input/feed_event.h): each line
// one JSON document, of either shape in use. Blank lines are keep-alives; a line that is not
// a JSON object is counted as broken and passed over; what the reader has no use for
// (unknown types and members, the "state" singleton, tokens) is left out.
//
// One parser per thread: blocks of the same feed can be parsed side by side, each into its
// own batch, and the batches applied in the order of the blocks.
#ifndef STANDINGS_INPUT_FEED_LINE_PARSER_H_
#define STANDINGS_INPUT_FEED_LINE_PARSER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "input/feed_event.h"

// What one block of lines gave.
struct FeedBatch {
  std::vector<FeedEvent> events;
  uint64_t lines = 0;        // the lines of the block, blank ones included
  uint64_t brokenLines = 0;  // lines that are not a JSON object
  uint64_t firstBroken = 0;  // the first of them, counted from 1 within the block; 0 if none

  void clear() {
    events.clear();
    lines = brokenLines = firstBroken = 0;
  }
};

class FeedLineParser {
 public:
  FeedLineParser();
  ~FeedLineParser();
  FeedLineParser(const FeedLineParser&) = delete;
  FeedLineParser& operator=(const FeedLineParser&) = delete;

  // Appends to `batch` what the lines of [begin, end) give. Each line ends in a line feed
  // but the last, which may end at `end`. The lines are parsed in place: their bytes are
  // changed, the line feeds and the byte at `end` included, and the events' texts point into
  // them. The 16 bytes from `end` on must be writable memory of the same block: the parser
  // reads aligned 16-byte words, which may reach past a line's end.
  void parse(char* begin, char* end, FeedBatch& batch);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

#endif  // STANDINGS_INPUT_FEED_LINE_PARSER_H_
