#include "input/feed_id_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fnv_collisions.h"

namespace {

MemoryBudget unlimited() { return MemoryBudget(std::numeric_limits<uint64_t>::max()); }

TEST(FeedIdTable, NumbersIdsInTheOrderFirstSeen) {
  // Numbers that are and are not their own hash, and texts.
  const std::vector<std::string> ids = {"1",
                                        "2",
                                        "007",
                                        "7",
                                        "a",
                                        "4294967295",
                                        "4294967296",
                                        "0",
                                        "",
                                        "00",
                                        "-1",
                                        "1.0",
                                        "99999999999",
                                        "100000000",
                                        "A",
                                        "team one",
                                        "submission-0001",
                                        "submission-0002",
                                        "12345678"};
  FeedIdTable table;
  MemoryBudget budget = unlimited();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(table.intern(feedId(ids[i]), budget), i) << ids[i];
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(table.intern(feedId(ids[i]), budget), i) << ids[i];
    EXPECT_EQ(table.find(feedId(ids[i])), i) << ids[i];
    EXPECT_EQ(table.id(static_cast<uint32_t>(i)), ids[i]);
  }
  EXPECT_EQ(table.size(), ids.size());
  for (const char* missing : {"3", "08", "b", "4294967294", " 1", "submission-0003", "team two"}) {
    EXPECT_EQ(table.find(feedId(missing)), FeedIdTable::kNone) << missing;
  }
}

// Numbers far apart and close together, counting up and down, between texts: the array of
// numbers grows under ids that were in the hash table before.
TEST(FeedIdTable, KeepsEveryIdAcrossGrowth) {
  std::vector<std::string> ids;
  for (int i = 0; i < 60000; ++i) {
    ids.push_back(std::to_string(3000000 - 7 * i));
    ids.push_back("s" + std::to_string(i));
    ids.push_back(std::to_string(i * 3));
    if (i % 1000 == 0) ids.push_back(std::to_string(uint64_t{1} << 31 | static_cast<uint64_t>(i)));
  }
  FeedIdTable table;
  MemoryBudget budget = unlimited();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ASSERT_EQ(table.intern(feedId(ids[i]), budget), i) << ids[i];
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ASSERT_EQ(table.find(feedId(ids[i])), i) << ids[i];
  }
  EXPECT_EQ(table.find(feedId("1")), FeedIdTable::kNone);
}

TEST(FeedIdTable, ChargesTheBudgetBeforeTakingAnId) {
  FeedIdTable table;
  MemoryBudget budget(64 << 10);
  EXPECT_THROW(
      {
        for (int i = 0;; ++i) table.intern(feedId("id" + std::to_string(i)), budget);
      },
      MemoryBudgetExceeded);
  EXPECT_LE(budget.taken(), budget.limit());
}

// 32-bit FNV-1a, which placed text ids before: a feed could be made of ids that all share
// one hash.
uint32_t fnv1a(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// The finaliser of MurmurHash3, which placed numeric ids before, unkeyed.
uint32_t murmurMix(uint32_t hash) {
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  hash *= 0xc2b2ae35u;
  hash ^= hash >> 16;
  return hash;
}

// Ids that shared their places before, under either hash, spread like any others: the table
// looks at a few slots per look-up, not at every id before it (a flood of 131,072 such ids
// took minutes to load).
TEST(FeedIdTable, IdsCraftedToCollideDoNotPileUp) {
  std::vector<std::string> texts = fnvCollisions(11);
  for (const std::string& id : texts) ASSERT_EQ(fnv1a(id), fnv1a(texts[0])) << id;
  // Numbers beyond the array of small ones whose places agreed in their low 14 bits.
  std::vector<std::string> numbers;
  for (uint32_t value = 1u << 31; numbers.size() < 2048; ++value) {
    if ((murmurMix(value) & 0x3FFF) == 0) numbers.push_back(std::to_string(value));
  }
  for (const std::vector<std::string>* ids : {&texts, &numbers}) {
    FeedIdTable table;
    MemoryBudget budget = unlimited();
    for (std::size_t i = 0; i < ids->size(); ++i) {
      ASSERT_EQ(table.intern(feedId((*ids)[i]), budget), i);
    }
    for (std::size_t i = 0; i < ids->size(); ++i) ASSERT_EQ(table.find(feedId((*ids)[i])), i);
    // Two look-ups per id; piled up, they would look at a thousand slots each on average.
    EXPECT_LT(table.probes(), 4 * 2 * ids->size()) << (*ids)[0];
  }
}

}  // namespace
