#include "input/feed_id_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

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

}  // namespace
