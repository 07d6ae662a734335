// The ids of one collection of the feed, each given a number of its own: the first id seen
// 0, the next 1, and so on. Objects refer to each other by id (a judgement to its
// submission, a submission to its team), often before the object itself has come, so an
// id is numbered wherever it is first seen.
//
// A large feed has a million submissions and as many judgements; a hash map of strings
// would take about a hundred bytes for each. Here an id takes its bytes in large blocks, a
// record of 16 bytes and a slot or two of 4 in an open-addressing table.
#ifndef STANDINGS_INPUT_FEED_ID_TABLE_H_
#define STANDINGS_INPUT_FEED_ID_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "input/memory_budget.h"

class FeedIdTable {
 public:
  // The number of `id`, numbering it if it is new; the budget is charged for a new id
  // before it is taken (throws MemoryBudgetExceeded).
  uint32_t intern(std::string_view id, MemoryBudget& budget);
  // The number of `id`, or kNone when it has not been seen.
  uint32_t find(std::string_view id) const;
  std::string_view id(uint32_t number) const { return {entries_[number].text, entries_[number].size}; }
  uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }

  static constexpr uint32_t kNone = UINT32_MAX;

 private:
  struct Entry {
    const char* text;
    uint32_t size;
    uint32_t hash;
  };
  static uint32_t hashOf(std::string_view id);
  const char* keep(std::string_view id);
  void grow(MemoryBudget& budget);

  std::vector<Entry> entries_;
  std::vector<uint32_t> slots_;  // entry number + 1; 0 for a free slot
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockSize_ = 0;
};

#endif  // STANDINGS_INPUT_FEED_ID_TABLE_H_
