/*
 * Tests the runlog scanning helpers skipPast, readUntil, readToken and skipLine on a RunlogStream
 * built from text that hands out its data in chunks of a chosen size. It also tests toInteger.
 * Each parameterized test runs at several chunk sizes, so a delimiter or token may be split across
 * refills. Results are judged by the returned text, the first unread character and the stream's
 * fail and eof flags. Once the stream has failed or run out, later reads give empty results.
 */
#include "input/field_scanner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// The flags a stream ends up with, in the order of the checks below.
enum Flags { kGood, kEnded, kFailed, kFailedAtEnd };

// Fail is checked first, so a stream with both flags set reads as kFailedAtEnd rather than kEnded.
Flags flagsOf(const RunlogStream& stream) {
  if (stream.fail()) return stream.eof() ? kFailedAtEnd : kFailed;
  return stream.eof() ? kEnded : kGood;
}

// The first character not yet consumed, or 0 when none is left.
char nextChar(RunlogStream& stream) {
  // refill runs only when nothing is buffered. If it brings no more data, the result is '\0'.
  return stream.available() != 0 || stream.refill() ? *stream.data() : '\0';
}

// The parameter is the chunk size handed to RunlogStream::fromText.
class ScannerTest : public testing::TestWithParam<size_t> {
 protected:
  RunlogStream streamOf(std::string text) {
    return RunlogStream::fromText(std::move(text), GetParam());
  }
  // skipLine copies the skipped line into a buffer of the given size. The fixture's 10000 bytes
  // hold at most 9999 characters plus the terminating '\0', which the length cases below rely on.
  void skipLineOf(RunlogStream& stream) { skipLine(stream, lineBuffer.data(), lineBuffer.size()); }

  std::array<char, 10000> lineBuffer{};
};

TEST_P(ScannerTest, SkipPastAndReadUntilStopAfterTheDelimiter) {
  RunlogStream skipping = streamOf("ab\"cd");
  skipPast(skipping, '"');
  EXPECT_EQ(nextChar(skipping), 'c');

  RunlogStream reading = streamOf("ab\"cd");
  EXPECT_EQ(readUntil(reading, '"'), "ab");
  EXPECT_EQ(nextChar(reading), 'c');
  EXPECT_EQ(flagsOf(reading), kGood);
}

TEST_P(ScannerTest, ReadUntilRightBeforeTheDelimiterIsEmpty) {
  RunlogStream stream = streamOf("\"x");
  EXPECT_EQ(readUntil(stream, '"'), "");
  EXPECT_EQ(nextChar(stream), 'x');
}

// Only the CR of a CR LF pair is dropped, so a quoted field spanning lines reads the same with
// either line ending.
TEST_P(ScannerTest, ReadUntilCrossesLinesAndDropsCrOfCrLf) {
  RunlogStream stream = streamOf("a\r\nb\"");
  EXPECT_EQ(readUntil(stream, '"'), "a\nb");
}

TEST_P(ScannerTest, ReadUntilWithoutDelimiterTakesTheRestAndFails) {
  RunlogStream stream = streamOf("rest\nof file");
  EXPECT_EQ(readUntil(stream, '"'), "rest\nof file");
  EXPECT_EQ(flagsOf(stream), kFailedAtEnd);

  // After the failed readUntil, readToken empties the token it is given, even one that held text,
  // and returns false.
  std::string token = "stale";
  EXPECT_FALSE(readToken(stream, token));
  EXPECT_EQ(token, "");
  EXPECT_EQ(readUntil(stream, '"'), "");
}

TEST_P(ScannerTest, SkipPastWithoutDelimiterFails) {
  RunlogStream stream = streamOf("no quote");
  skipPast(stream, '"');
  EXPECT_EQ(flagsOf(stream), kFailedAtEnd);
}

TEST_P(ScannerTest, ReadTokenSkipsBlankLinesAndLeavesTheLineFeed) {
  RunlogStream stream = streamOf("\n\n   </users>\nnext");
  std::string token;
  EXPECT_TRUE(readToken(stream, token));
  EXPECT_EQ(token, "</users>");
  skipLineOf(stream);  // consumes only the line feed after the token
  EXPECT_EQ(flagsOf(stream), kGood);
  EXPECT_EQ(nextChar(stream), 'n');
}

TEST_P(ScannerTest, ReadTokenStopsAtEveryWhiteSpaceCharacter) {
  // Each of the six C white-space characters ends the token and is itself left unread.
  for (char space : std::string(" \t\n\v\f\r")) {
    RunlogStream stream = streamOf(std::string("tok") + space + "x");
    std::string token;
    EXPECT_TRUE(readToken(stream, token));
    EXPECT_EQ(token, "tok") << int{space};
    EXPECT_EQ(nextChar(stream), space);
  }
}

TEST_P(ScannerTest, ReadTokenOnWhiteSpaceOnlyFails) {
  RunlogStream stream = streamOf(" \t\r\n  ");
  std::string token;
  EXPECT_FALSE(readToken(stream, token));
  EXPECT_EQ(token, "");
  EXPECT_EQ(flagsOf(stream), kFailedAtEnd);
}

// Reaching the end right after a token sets only eof. Fail is set by the next read, which finds
// nothing.
TEST_P(ScannerTest, TokenAtTheVeryEndSucceedsAndTheNextReadFails) {
  RunlogStream stream = streamOf("  </runs>");
  std::string token;
  EXPECT_TRUE(readToken(stream, token));
  EXPECT_EQ(token, "</runs>");
  EXPECT_EQ(flagsOf(stream), kEnded);
  skipLineOf(stream);
  EXPECT_EQ(flagsOf(stream), kFailedAtEnd);
}

TEST_P(ScannerTest, SkipLineOfEveryLengthUpToTheLimit) {
  struct Case {
    std::string text;
    Flags flags;
    char next;  // the first character left unread
    size_t stored;
  };
  // A 9999-character line fits and its line feed is consumed. A 10000th character sets fail and is
  // left unread. A last line without a line feed sets only eof.
  const Case cases[] = {
      {"\nx", kGood, 'x', 0},                                 // empty line
      {std::string(9999, 'a') + "\nx", kGood, 'x', 9999},     // longest line that fits
      {std::string(9999, 'a') + "z\nx", kFailed, 'z', 9999},  // one too long
      {std::string(20000, 'a') + "\n", kFailed, 'a', 9999},
      {"last line", kEnded, '\0', 9},  // no line feed at the end
      {std::string(9999, 'a'), kEnded, '\0', 9999},
      {"", kFailedAtEnd, '\0', 0},  // nothing left
  };
  for (const Case& c : cases) {
    RunlogStream stream = streamOf(c.text);
    // Filling with '#' first makes strlen stop only at a '\0' written by skipLine, so a short
    // stored length cannot come from an earlier case.
    lineBuffer.fill('#');
    skipLineOf(stream);
    EXPECT_EQ(flagsOf(stream), c.flags) << c.text.size();
    EXPECT_EQ(nextChar(stream), c.next) << c.text.size();
    EXPECT_EQ(std::strlen(lineBuffer.data()), c.stored) << c.text.size();
  }
}

TEST_P(ScannerTest, EveryReadOfAFailedStreamIsEmpty) {
  // A file that cannot be opened is an error before there is a stream; a stream fails on a
  // read error, with text left unread.
  RunlogStream stream = streamOf("\"quoted\" token\nline\n");
  stream.setFail();
  std::string token;
  skipPast(stream, '"');
  EXPECT_EQ(readUntil(stream, '"'), "");
  EXPECT_FALSE(readToken(stream, token));
  lineBuffer.fill('#');
  skipLineOf(stream);
  // Even on a failed stream, skipLine writes an empty string into the buffer.
  EXPECT_EQ(lineBuffer[0], '\0');
  EXPECT_EQ(flagsOf(stream), kFailed);
}

// Size 1 splits every delimiter and token over refills, 3 cuts the text at uneven places, and 4096
// holds each short text in one chunk.
INSTANTIATE_TEST_SUITE_P(ChunkSizes, ScannerTest, testing::Values(1, 3, 4096));

// toInteger reads a decimal int32. It skips leading white space and one sign and stops at the
// first non-digit, so 0x1F gives 0 and 017 gives 17. White space after the sign, or a value
// outside the int32 range, gives 0.
TEST(ToInteger, ConvertsLikeFormattedExtraction) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"42", 42},
      {" 42", 42},
      {"\t\n42", 42},
      {"+7", 7},
      {"-3", -3},
      {"007", 7},
      {"12abc", 12},
      {"1.5", 1},
      {"12 34", 12},
      {"0x1F", 0},
      {"017", 17},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"00000000000000000000002147483647", 2147483647},
      // Failed conversions give 0.
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"- 5", 0},
      {"+-5", 0},
      {"abc", 0},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(toInteger(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
