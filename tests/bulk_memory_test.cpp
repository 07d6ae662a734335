#include "support/bulk_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Sizes on both sides of where large pages start, and ones that are not whole large pages:
// each block must be writable to its last byte and aligned for any type.
TEST(BulkMemoryTest, BlocksOfEverySizeAreWholeAndAligned) {
  constexpr size_t kLargePage = size_t{2} << 20;
  for (size_t bytes : {size_t{1}, size_t{4096}, size_t{128} << 10, (size_t{128} << 10) + 1,
                       kLargePage - 1, kLargePage, kLargePage + 1, 5 * kLargePage + 12345}) {
    SCOPED_TRACE(bytes);
    auto* block = static_cast<unsigned char*>(allocateBulk(bytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    std::memset(block, 0xAB, bytes);
    EXPECT_EQ(block[0], 0xAB);
    EXPECT_EQ(block[bytes - 1], 0xAB);
    freeBulk(block, bytes);
  }
}

// Growing moves the elements from block to block, the old ones given back on the way.
TEST(BulkMemoryTest, VectorKeepsItsElementsAcrossGrowth) {
  std::vector<uint64_t, BulkAllocator<uint64_t>> values;
  for (uint64_t i = 0; i < 3'000'000; ++i) values.push_back(i * 7);
  for (uint64_t i = 0; i < values.size(); i += 99'991) ASSERT_EQ(values[i], i * 7);
  EXPECT_EQ(values.back(), 2'999'999u * 7);
}

}  // namespace
