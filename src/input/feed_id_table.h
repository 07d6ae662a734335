// The ids of one collection of the feed, each given a number of its own: the first id seen
// 0, the next 1, and so on. Objects refer to each other by id (a judgement to its
// submission, a submission to its team), often before the object itself has come, so an
// id is numbered wherever it is first seen.
//
// A large feed has a million submissions and as many judgements; a hash map of strings
// would take about a hundred bytes for each. Here an id takes its bytes in large blocks, a
// record of 16 bytes and a slot or two of 4 in an open-addressing table.
//
// Ids are mostly numbers counting up ("1", "2", ...), and a judgement names the submission
// just before it. A number below 2^32 is its own hash and lands in the slot after the last
// one's, so the table is walked in order rather than at random, a cache miss saved on every
// lookup. Should such hashes crowd (numbers with a common stride, say), the table goes over
// to mixed hashes for good.
#ifndef STANDINGS_INPUT_FEED_ID_TABLE_H_
#define STANDINGS_INPUT_FEED_ID_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "input/memory_budget.h"
#include "support/bulk_memory.h"

class FeedIdTable {
 public:
  // The number of `id`, numbering it if it is new; the budget is charged for a new id
  // before it is taken (throws MemoryBudgetExceeded).
  uint32_t intern(std::string_view id, MemoryBudget& budget);
  // The number of `id`, or kNone when it has not been seen. (The budget: crowded ids make
  // the table change its hashes, see above.)
  uint32_t find(std::string_view id, MemoryBudget& budget);
  std::string_view id(uint32_t number) const {
    return {entries_[number].text, entries_[number].size};
  }
  uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }

  static constexpr uint32_t kNone = UINT32_MAX;

 private:
  struct Entry {
    const char* text;
    uint32_t size : 31;
    uint32_t numeric : 1;  // a number that is its own hash
    uint32_t hash;
  };
  struct Probe {
    uint32_t number;   // the id's, or kNone
    std::size_t slot;  // where it is, or the free slot where it would go
  };
  static uint32_t hashOf(std::string_view id, bool* numeric);
  static bool same(const Entry& entry, std::string_view id);
  std::size_t firstSlot(uint32_t hash) const;
  Probe probe(std::string_view id, uint32_t hash, bool numeric, MemoryBudget& budget);
  const char* keep(std::string_view id);
  void rebuild(std::size_t slotCount, MemoryBudget& budget);

  std::vector<Entry, BulkAllocator<Entry>> entries_;
  std::vector<uint32_t, BulkAllocator<uint32_t>> slots_;  // entry number + 1; 0 for a free slot
  bool mixed_ = false;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockSize_ = 0;
};

#endif  // STANDINGS_INPUT_FEED_ID_TABLE_H_
