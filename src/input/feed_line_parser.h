// Takes a block of the event feed's lines apart into events (input/feed_event.h): each line
// one JSON document, of either shape in use. Blank lines are keep-alives; a line that is not
// a JSON object is counted as broken and passed over; what the reader has no use for
// (unknown types and members, the "state" singleton, tokens) is left out.
//
// One parser per thread: blocks of the same feed can be parsed side by side, each into its
// own batch, and the batches applied in the order of the blocks.
#ifndef STANDINGS_INPUT_FEED_LINE_PARSER_H_
#define STANDINGS_INPUT_FEED_LINE_PARSER_H_

#include <cstddef>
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
  // Once the events have been applied: keeps room for `kept` of them, which the next block
  // reuses without faulting in fresh memory (room made once, so that blocks that need a
  // little more each time do not each take it afresh), and gives back any more than that.
  void release(std::size_t kept = 0) {
    clear();
    if (events.capacity() > kept) std::vector<FeedEvent>().swap(events);
    if (events.capacity() < kept) events.reserve(kept);
  }
};

// The most that parsing a block of lines holds at once, worked out from its bytes before it
// is parsed, so that the memory budget counts it before it is taken. Every event, and every
// object of a collection given whole, opens with a '{', which are counted; every member kept
// of such an object takes six bytes at least (`"id":1`); and each line is copied aside while
// it is parsed (see parse). A line of tiny objects (`{"id":1},` over and over) so costs what
// it holds, about 24 bytes a byte, where a block of ordinary lines costs 6.
struct FeedParseScratch {
  uint64_t objects = 0;    // '{' in the block
  uint64_t lineBytes = 0;  // the block's bytes: its longest line is no longer

  uint64_t bytes() const;
};

FeedParseScratch feedParseScratch(const char* begin, const char* end);

class FeedLineParser {
 public:
  FeedLineParser();
  ~FeedLineParser();
  FeedLineParser(const FeedLineParser&) = delete;
  FeedLineParser& operator=(const FeedLineParser&) = delete;

  // Appends to `batch` what the lines of [begin, end) give, holding no more than `scratch`
  // (of these lines) says, and keeping no more than a little of it afterwards. Each line ends
  // in a line feed but the last, which may end at `end`. The lines are parsed in place:
  // their bytes are changed, the line feeds and the byte at `end` included, and the events'
  // texts point into them. The 16 bytes from `end` on must be writable memory of the same
  // block: the parser reads aligned 16-byte words, which may reach past a line's end.
  //
  // A member the events do not use never makes a line unreadable: RapidJSON refuses a
  // number beyond the range of a double (1e400) wherever it stands, so such a line is
  // parsed again, from its copy, with every number in it stood in for by a plain 0 and its
  // own text given to the events.
  void parse(char* begin, char* end, const FeedParseScratch& scratch, FeedBatch& batch);
  void parse(char* begin, char* end, FeedBatch& batch) {
    parse(begin, end, feedParseScratch(begin, end), batch);
  }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

#endif  // STANDINGS_INPUT_FEED_LINE_PARSER_H_
