#include "input/line_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Feeds `pieces` one append at a time, and takes what is handed on after each, through a
// room of `room` bytes; returns everything handed on, with '|' where each piece's taking
// ended, and the overlong count.
struct Handed {
  std::string handedOn;
  uint64_t overlong = 0;
};

Handed feed(const std::vector<std::string>& pieces, std::size_t longest, std::size_t room = 3) {
  LineBuffer buffer(longest);
  Handed run;
  for (const std::string& piece : pieces) {
    buffer.intake() += piece;
    buffer.received();
    char bytes[64];
    while (buffer.hasLines()) run.handedOn.append(bytes, buffer.take(bytes, std::min(room, sizeof bytes)));
    run.handedOn += '|';
    run.overlong += buffer.takeOverlong();
  }
  return run;
}

struct LineCase {
  const char* what;
  std::vector<std::string> pieces;
  std::size_t longest;
  std::string handedOn;
  uint64_t overlong;
};

TEST(LineBuffer, HandsOnWholeLinesOnly) {
  const std::vector<LineCase> cases = {
      {"whole lines", {"a\nbb\n"}, 100, "a\nbb\n|", 0},
      {"a line held until its line feed", {"ab", "c", "d\ne"}, 100, "||abcd\n|", 0},
      {"blank lines (keep-alives) pass", {"\n", "\n\n"}, 100, "\n|\n\n|", 0},
      {"a line of exactly the longest length", {"abcd", "\n"}, 4, "|abcd\n|", 0},
      {"an overlong line under way: dropped, its line feed kept",
       {"ok\nabc", "def", "ghi\nnext\n"}, 4, "ok\n||\nnext\n|", 1},
      {"an overlong line that came whole", {"x\n123456789\ny\n"}, 4, "x\n\ny\n|", 1},
      {"two overlong lines in one piece", {"123456\n123456\nz\n"}, 4, "\n\nz\n|", 2},
      {"overlong, its line feed long in coming", {"123456", "789", "0", "\nq\n"}, 4, "|||\nq\n|", 1},
  };
  for (const LineCase& c : cases) {
    const Handed run = feed(c.pieces, c.longest);
    EXPECT_EQ(run.handedOn, c.handedOn) << c.what;
    EXPECT_EQ(run.overlong, c.overlong) << c.what;
  }
}

TEST(LineBuffer, ReceivedGivesTheLinesMadeWhole) {
  LineBuffer buffer(100);
  buffer.intake() += "one\ntw";
  EXPECT_EQ(buffer.received(), "one\n");
  buffer.intake() += "o\nthr";
  EXPECT_EQ(buffer.received(), "two\n");
  buffer.intake() += "ee";
  EXPECT_EQ(buffer.received(), "");
}

TEST(LineBuffer, APartialLineIsDroppedOrEnded) {
  // A cut connection: the line under way comes again on the next.
  LineBuffer cut(100);
  cut.intake() += "a\nhal";
  cut.received();
  cut.dropPartial();
  cut.intake() += "half\n";
  cut.received();
  char bytes[32];
  EXPECT_EQ(std::string(bytes, cut.take(bytes, sizeof bytes)), "a\nhalf\n");

  // The end of the input: a last line without its line feed is handed on.
  LineBuffer ended(100);
  ended.intake() += "a\nlast";
  ended.received();
  ended.endPartial();
  EXPECT_EQ(std::string(bytes, ended.take(bytes, sizeof bytes)), "a\nlast");

  LineBuffer cleared(100);
  cleared.intake() += "a\nb";
  cleared.received();
  cleared.clear();
  EXPECT_FALSE(cleared.hasLines());
  cleared.intake() += "c\n";
  cleared.received();
  EXPECT_EQ(std::string(bytes, cleared.take(bytes, sizeof bytes)), "c\n");
}

std::string_view add(LineBuffer& buffer, std::string_view bytes) {
  return buffer.append(bytes.data(), bytes.size());
}

TEST(LineBuffer, ALoanTakesWholeLinesStraightAndInOrder) {
  LineBuffer buffer(16);
  char room[12];
  // The line under way first, then the new whole lines; the rest is held.
  add(buffer, "ab");
  buffer.lend(room, sizeof room);
  EXPECT_EQ(add(buffer, "c\nd\nef"), "abc\nd\n");
  EXPECT_EQ(add(buffer, "g\n"), "efg\n");
  EXPECT_EQ(buffer.endLoan(), 10u);
  EXPECT_EQ(std::string(room, 10), "abc\nd\nefg\n");
  EXPECT_FALSE(buffer.hasLines());

  // What does not fit is held, and whatever follows it is held too, to keep the order.
  buffer.lend(room, 4);
  EXPECT_EQ(add(buffer, "123456\n"), "123456\n");
  EXPECT_EQ(add(buffer, "x\n"), "x\n");
  EXPECT_EQ(buffer.endLoan(), 0u);
  char bytes[16];
  EXPECT_EQ(std::string(bytes, buffer.take(bytes, sizeof bytes)), "123456\nx\n");
  // The lines that fit go to the loan, the rest is held after them.
  buffer.lend(room, 6);
  EXPECT_EQ(add(buffer, "a\nbc\ndef\ng"), "def\n");
  EXPECT_EQ(buffer.endLoan(), 5u);
  EXPECT_EQ(std::string(room, 5), "a\nbc\n");
  EXPECT_EQ(add(buffer, "h\n"), "gh\n");
  EXPECT_EQ(std::string(bytes, buffer.take(bytes, sizeof bytes)), "def\ngh\n");

  // No line feed: nothing goes to the loan. A line that may be overlong is measured here.
  buffer.lend(room, sizeof room);
  EXPECT_EQ(add(buffer, "yy"), "");
  EXPECT_EQ(add(buffer, "0123456789abcdefg\nz\n"), "\nz\n");
  EXPECT_EQ(buffer.endLoan(), 0u);
  EXPECT_EQ(buffer.takeOverlong(), 1u);
}

}  // namespace
