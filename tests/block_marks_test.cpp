#include "support/block_marks.h"

#include <gtest/gtest.h>

#include <random>

namespace {

uint64_t marksByDefinition(const char* block, char c) {
  uint64_t marks = 0;
  for (int i = 0; i < 64; ++i) marks |= uint64_t{block[i] == c} << i;
  return marks;
}

// Every way of finding the marks against the definition: each single position, then random
// blocks from a small alphabet (so that matches are dense), with bytes above 127 too.
TEST(BlockMarks, AgreeWithTheDefinition) {
  std::mt19937 random(7);
  const char alphabet[] = {'"', '"', '\n', 'a', '\0', '\x7f', '\x80', '\xa2', '\xff'};
  for (char c : {'"', '\n', '\xa2'}) {
    SCOPED_TRACE(static_cast<int>(c));
    for (int trial = 0; trial < 64 + 2000; ++trial) {
      char block[64];
      for (char& byte : block) byte = alphabet[random() % sizeof alphabet];
      if (trial < 64) {
        for (char& byte : block) byte = c == 'a' ? 'b' : 'a';
        block[trial] = c;
      }
      const uint64_t expected = marksByDefinition(block, c);
      EXPECT_EQ(blockMarksPortable(block, c), expected);
#ifdef STANDINGS_BLOCK_MARKS_SSE2
      EXPECT_EQ(blockMarksSse2(block, c), expected);
#endif
      EXPECT_EQ(blockMarks(block, c), expected);
    }
  }
}

}  // namespace
