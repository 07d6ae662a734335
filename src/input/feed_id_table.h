// The ids of one collection of the feed, each given a number of its own: the first id seen
// 0, the next 1, and so on. Objects refer to each other by id (a judgement to its
// submission, a submission to its team), often before the object itself has come, so an
// id is numbered wherever it is first seen.
//
// A large feed has a million submissions and as many judgements; a hash map of strings
// would take about a hundred bytes for each. Here an id takes its bytes in large blocks, a
// record of 16 bytes, and a slot or two of 4 bytes: in an open-addressing hash table, or,
// for an id that is a small decimal number (most feeds count their ids up from 1), in an
// array indexed by that number. The array takes one look where the hash table takes two at
// random places; a submission's team is looked up for every submission.
//
// The hash table places ids by a hash keyed anew in each process (SipHash), so that no feed
// can be made of ids that share their places and turn every look-up into a walk: a feed of
// such ids for one process is a feed of ids at random places for another.
#ifndef STANDINGS_INPUT_FEED_ID_TABLE_H_
#define STANDINGS_INPUT_FEED_ID_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/feed_event.h"
#include "input/memory_budget.h"
#include "support/bulk_memory.h"

class FeedIdTable {
 public:
  // The number of `id`, numbering it if it is new; the budget is charged for a new id
  // before it is taken (throws MemoryBudgetExceeded).
  uint32_t intern(const FeedId& id, MemoryBudget& budget);
  // The number of `id`, or kNone when it has not been seen.
  uint32_t find(const FeedId& id) const;
  // The id numbered `number`. (Ids of a word or less keep no text: their word says it.)
  std::string id(uint32_t number) const;
  uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }
  // The slots looked at so far by the look-ups in the hash table: what a flood of
  // colliding ids would drive up, for tests and the benchmark.
  uint64_t probes() const { return probes_; }
  void reserve(std::size_t ids) { entries_.reserve(ids); }

  static constexpr uint32_t kNone = UINT32_MAX;

 private:
  struct Entry {
    union {
      const char* text;  // an id longer than a word, but not a number
      uint64_t word;     // an id of a word or less (FeedId::word)
    };
    uint32_t size : 31;
    uint32_t numeric : 1;  // a decimal number; its value is the hash
    uint32_t hash;
  };
  struct Probe {
    uint32_t number;   // the id's, or kNone
    std::size_t slot;  // where it is, or the free slot where it would go
  };
  Probe probe(const FeedId& id) const;
  const char* keep(std::string_view id);
  void growSlots(MemoryBudget& budget);
  void growDense(uint32_t value, MemoryBudget& budget);

  std::vector<Entry, BulkAllocator<Entry>> entries_;
  // Entry number + 1; 0 for a free slot. Every id but those in dense_.
  std::vector<uint32_t, BulkAllocator<uint32_t>> slots_;
  // Entry number + 1 by the value of a numeric id; 0 for none. Every numeric id whose value
  // lies below its size is here.
  std::vector<uint32_t, BulkAllocator<uint32_t>> dense_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockSize_ = 0;
  mutable uint64_t probes_ = 0;
};

#endif  // STANDINGS_INPUT_FEED_ID_TABLE_H_
