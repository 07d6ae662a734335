/*
 * Recognises a feed and loads a contest from it. Each entry point turns its input into a byte
 * source and calls load, which sizes the tables, has readFeed apply each parsed batch to them in
 * line order, and then builds the contest from the tables and the read summary.
 */
#include "input/feed_loader.h"

#include <memory>

#include "input/feed_contest.h"
#include "input/feed_tables.h"
#include "input/input_file.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

LoadedContest load(std::string_view head, ByteSource& rest, MemoryBudget& budget,
                   const std::string& name, std::size_t blockBytes) {
  FeedTables tables(budget);
  const uint64_t expected = rest.expected();
  // The tables are told the whole input's size, head included, only when the source knows its
  // length; otherwise 0.
  tables.expect(expected == ByteSource::kUnknown ? 0 : head.size() + expected);
  const FeedReadSummary summary = readFeed(
      head, rest, budget,
      [&tables](const FeedBatch& batch) {
        tables.apply(batch);
      },
      blockBytes);
  LoadedContest loaded = makeFeedContest(tables, summary, name, budget);
  // The tables go back with this function; what they took stays counted, on the safe side.
  loaded.memoryTaken = budget.taken();
  return loaded;
}

}  // namespace

Recognition recogniseFeed(std::string_view head, bool whole) {
  // A byte order mark stands whole in any head that is not all of a shorter input.
  if (head.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    head.remove_prefix(kByteOrderMark.size());
  } else if (!whole && head.size() < kByteOrderMark.size() &&
             kByteOrderMark.substr(0, head.size()) == head) {
    // A partial head such as "\xEF\xBB" may still become a mark, so nothing is decided yet.
    return Recognition::kUndecided;
  }
  for (const char c : head) {
    if (!isBlank(c)) return c == '{' ? Recognition::kYes : Recognition::kNo;
  }
  // An all-blank head decides only when it is the whole input.
  return whole ? Recognition::kNo : Recognition::kUndecided;
}

LoadedContest loadFeed(std::string_view head, ByteSource& rest, const std::string& name,
                       MemoryBudget budget) {
  return load(head, rest, budget, name, kFeedBlockBytes);
}

LoadedContest loadFeed(const std::string& path, MemoryBudget budget) {
  const std::unique_ptr<InputFile> file = InputFile::open(path);
  // The path itself names the feed in messages.
  return load(std::string_view(), file->source(), budget, path, kFeedBlockBytes);
}

LoadedContest loadFeedText(std::string_view bytes, MemoryBudget budget, const std::string& name,
                           std::size_t blockBytes) {
  MemoryByteSource source(bytes);
  return load(std::string_view(), source, budget, name, blockBytes);
}
