/*
 * Checks BlockOutput through a subclass that records each block it hands over. Written text is
 * held until a block's worth of bytes piles up or flush() ends the screen. With kCrLf, the block
 * size is counted in the bytes that go out. A hand-over that fails makes failed() stick and stops
 * all later output. Blocks ignores colours and clears, so only written text reaches the recorded
 * blocks.
 */
#include "console/block_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Keeps each block handed over; fails every hand-over from `failFrom` on.
class Blocks : public BlockOutput {
 public:
  // failFrom defaults to SIZE_MAX, so no hand-over fails unless a test asks. With failFrom 1 the
  // first block is kept and every later one is refused.
  explicit Blocks(LineEnds lineEnds, size_t failFrom = SIZE_MAX)
      : BlockOutput(lineEnds), failFrom_(failFrom) {}
  void setColour(Colour, std::string&) override {}
  void clear(std::string&) override {}

  std::vector<std::string> blocks;
  using LineEnds = BlockOutput::LineEnds;

 protected:
  // The limit is checked against blocks.size(), so it counts kept blocks rather than calls. A
  // refused block is never recorded.
  bool handOver(std::string_view bytes) override {
    if (blocks.size() >= failFrom_) return false;
    blocks.emplace_back(bytes);
    return true;
  }

 private:
  size_t failFrom_;
};

constexpr size_t kBlock = BlockOutput::kBlockBytes;

TEST(BlockOutput, HoldsTextUntilABlockIsFullOrTheScreenEnds) {
  struct Case {
    const char* what;
    std::vector<std::string> writes;
    bool flushAtEnd;
    std::vector<size_t> blockSizes;
  };
  const std::string line(99, 'x');
  // Sizes traced: 99 + (kBlock - 99) is exactly kBlock, so it goes without a flush. 99 + (kBlock -
  // 100) is kBlock - 1, so it stays held. The 3 * kBlock text goes whole as one block, and the
  // 99-byte line then goes alone at the flush.
  const Case cases[] = {
      {"a line alone is held", {line}, false, {}},
      {"the end of a screen hands it over", {line, line}, true, {198}},
      {"nothing held, nothing handed over", {}, true, {}},
      {"a block's worth goes at once, with what was held",
       {line, std::string(kBlock - 99, 'y')},
       false,
       {kBlock}},
      {"one byte short of a block is held", {line, std::string(kBlock - 100, 'y')}, false, {}},
      {"a text of a block or more on its own goes as it is",
       {std::string(3 * kBlock, 'z'), line},
       true,
       {3 * kBlock, 99}},
  };
  for (const Case& c : cases) {
    Blocks out(Blocks::LineEnds::kAsWritten);
    for (const std::string& text : c.writes) out.write(text);
    if (c.flushAtEnd) out.flush();
    std::vector<size_t> sizes;
    for (const std::string& block : out.blocks) sizes.push_back(block.size());
    EXPECT_EQ(sizes, c.blockSizes) << c.what;
    EXPECT_FALSE(out.failed()) << c.what;
  }
}

TEST(BlockOutput, LineEndsAsTheyGoOut) {
  Blocks asWritten(Blocks::LineEnds::kAsWritten);
  Blocks crLf(Blocks::LineEnds::kCrLf);
  for (Blocks* out : {&asWritten, &crLf}) {
    out->write("a\nb");
    out->write("\r\n\n");
    out->flush();
  }
  EXPECT_EQ(asWritten.blocks, std::vector<std::string>{"a\nb\r\n\n"});
  // Every "\n" becomes "\r\n", even one already after a "\r". That is why the input "\r\n" comes
  // out as "\r\r\n".
  EXPECT_EQ(crLf.blocks, std::vector<std::string>{"a\r\nb\r\r\n\r\n"});
  // The block is counted in the bytes that go out: a line feed is two.
  Blocks lines(Blocks::LineEnds::kCrLf);
  // kBlock / 2 line feeds grow to kBlock bytes, so exactly one block goes out without a flush.
  lines.write(std::string(kBlock / 2, '\n'));
  ASSERT_EQ(lines.blocks.size(), 1u);
  EXPECT_EQ(lines.blocks[0].size(), kBlock);
}

TEST(BlockOutput, AFailedHandOverFailsItForGood) {
  Blocks out(Blocks::LineEnds::kAsWritten, 1);
  out.write("first\n");
  out.flush();
  EXPECT_FALSE(out.failed());
  out.write("second\n");
  out.flush();
  EXPECT_TRUE(out.failed());
  // After the failure, even a write of two blocks' worth hands nothing over, and blocks keeps only
  // the first.
  out.write(std::string(2 * kBlock, 'x'));
  out.flush();
  EXPECT_EQ(out.blocks, std::vector<std::string>{"first\n"});
}

}  // namespace
