#include "input/feed_reader.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Below this many bytes of lines, a second thread costs more than it saves.
constexpr std::size_t kParallelBytes = 256 << 10;
// What parsing may hold per byte of lines, at most: the events of a line, and of each
// object of a collection given whole, and the parser's stack. Given back after each chunk.
constexpr uint64_t kScratchPerByte = 16;

// The share of a chunk's lines that the second thread parses, in 1/256: the first thread
// also applies the events of both halves.
constexpr std::size_t kSecondThreadShare = 150;

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Just past the first line feed at or after `from` in [from, end); `end` when none.
char* pastLineFeed(char* from, char* end) {
  char* feed = static_cast<char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
  return feed == nullptr ? end : feed + 1;
}

// Just past the last line feed in [begin, end); nullptr when none.
char* pastLastLineFeed(char* begin, char* end) {
  for (char* at = end; at > begin; --at) {
    if (at[-1] == '\n') return at;
  }
  return nullptr;
}

void noteBroken(const FeedBatch& batch, uint64_t linesBefore, FeedReadSummary& summary) {
  if (batch.brokenLines != 0 && summary.brokenLines == 0) {
    summary.firstBroken = linesBefore + batch.firstBroken;
  }
  summary.brokenLines += batch.brokenLines;
}

}  // namespace

std::size_t FileFeedSource::read(char* into, std::size_t room) {
  return std::fread(into, 1, room, file_);
}

bool FileFeedSource::failed() const { return std::ferror(file_) != 0; }

std::size_t BytesFeedSource::read(char* into, std::size_t room) {
  const std::size_t size = std::min(room, rest_.size());
  if (size != 0) std::memcpy(into, rest_.data(), size);
  rest_.remove_prefix(size);
  return size;
}

FeedReadSummary readFeed(FeedSource& source, const MemoryBudget& budget,
                         const std::function<void(const FeedBatch&)>& apply,
                         std::size_t chunkBytes) {
  FeedReadSummary summary;
  budget.check(chunkBytes, "reading the feed");
  // One byte more than a chunk: a last line without a line feed is ended in place.
  std::vector<char> buffer(chunkBytes + 1);
  std::size_t filled = 0;
  std::size_t begin = 0;
  bool atStart = true;
  bool atEnd = false;

  FeedLineParser parsers[2];
  FeedBatch batches[2];

  while (!atEnd || begin < filled) {
    if (!atEnd) {
      const std::size_t room = buffer.size() - 1 - filled;
      const std::size_t got = source.read(buffer.data() + filled, room);
      if (got == 0) {
        atEnd = true;
        summary.readFailed = source.failed();
      }
      filled += got;
      if (atStart && (filled >= 3 || atEnd)) {
        atStart = false;
        if (filled >= 3 && std::memcmp(buffer.data(), kByteOrderMark, 3) == 0) begin = 3;
      }
    }
    char* const data = buffer.data();
    char* linesEnd = data + filled;
    if (!atEnd) {
      linesEnd = pastLastLineFeed(data + begin, data + filled);
      if (linesEnd == nullptr) {
        // Not one whole line in the chunk: it must grow for the line to fit.
        if (filled < buffer.size() - 1) continue;
        const std::size_t grown = (buffer.size() - 1) * 2;
        budget.check(grown, "a line of the feed");
        buffer.resize(grown + 1);
        continue;
      }
    }
    char* const linesBegin = data + begin;
    const std::size_t lineBytes = static_cast<std::size_t>(linesEnd - linesBegin);
    budget.check(lineBytes * kScratchPerByte, "the events of a part of the feed");

    batches[0].clear();
    batches[1].clear();
    char* split = linesBegin;
    if (lineBytes >= kParallelBytes) {
      split = pastLineFeed(linesBegin + lineBytes / 256 * kSecondThreadShare, linesEnd);
    }
    if (split != linesBegin && split != linesEnd) {
      std::thread second([&] { parsers[1].parse(linesBegin, split, batches[1]); });
      parsers[0].parse(split, linesEnd, batches[0]);
      second.join();
      noteBroken(batches[1], summary.lines, summary);
      summary.lines += batches[1].lines;
      apply(batches[1]);
    } else {
      parsers[0].parse(linesBegin, linesEnd, batches[0]);
    }
    noteBroken(batches[0], summary.lines, summary);
    summary.lines += batches[0].lines;
    apply(batches[0]);

    // The start of a line not yet whole goes to the front, for the rest to follow it.
    const std::size_t rest = static_cast<std::size_t>(data + filled - linesEnd);
    std::memmove(data, linesEnd, rest);
    filled = rest;
    begin = 0;
  }
  return summary;
}
