/*
 * Checks that RunlogStream hands out its input as text-mode reading would, turning CR LF into LF,
 * stopping at a byte 26 and passing every other byte through, at chunk sizes from one byte up. It
 * also checks that openFile refuses a missing path and a directory with a kCannotRead LoadError,
 * while a regular file opens. deliverAll drains a stream by appending and consuming whatever is
 * buffered, and calls refill only once the buffer is empty, so it sees each chunk once.
 */
#include "input/runlog_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "input/load_result.h"

namespace {

std::string deliverAll(RunlogStream& stream) {
  std::string delivered;
  // The loop ends only when nothing is buffered and refill reports no more; consuming everything
  // after each append keeps the next available() to new bytes.
  while (stream.available() != 0 || stream.refill()) {
    delivered.append(stream.data(), stream.available());
    stream.consume(stream.available());
  }
  return delivered;
}

struct TextModeCase {
  const char* name;
  std::string raw;
  std::string delivered;
};

// The parameter is the chunk size passed to fromText.
class TextModeTest : public testing::TestWithParam<size_t> {};

// Every row is checked with chunk sizes that split the input at every position, so a CR LF
// pair or a byte 26 falling on a chunk boundary is covered.
TEST_P(TextModeTest, DeliversBytesAsTextModeDoes) {
  const TextModeCase cases[] = {
      {"plain", "ab\ncd", "ab\ncd"},
      {"crlf", "ab\r\ncd\r\n", "ab\ncd\n"},
      {"lone cr kept", "a\rb", "a\rb"},
      {"cr at end kept", "ab\r", "ab\r"},
      {"cr cr lf", "a\r\r\nb", "a\r\nb"},
      {"byte 26 ends input",
       std::string("ab\x1a"
                   "cd\n",
                   6),
       "ab"},
      {"cr before byte 26 is lone", std::string("a\r\x1a\n", 4), "a\r"},
      {"byte 26 first",
       std::string("\x1a"
                   "abc",
                   4),
       ""},
      {"zero byte delivered", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"high bytes delivered", "\xd0\x9a\xff", "\xd0\x9a\xff"},
      {"empty", "", ""},
  };
  for (const TextModeCase& c : cases) {
    RunlogStream stream = RunlogStream::fromText(c.raw, GetParam());
    EXPECT_EQ(deliverAll(stream), c.delivered) << c.name;
    EXPECT_TRUE(stream.good()) << c.name << ": running out sets no flag by itself";
  }
}

INSTANTIATE_TEST_SUITE_P(ChunkSizes, TextModeTest, testing::Values(1, 2, 3, 7, 4096));

// What openFile throws for `path`; a LoadError that is not thrown fails the test.
LoadError openingError(const std::string& path) {
  try {
    RunlogStream::openFile(path);
  } catch (const LoadError& error) {
    return error;
  }
  ADD_FAILURE() << path << " opened";
  // Reached only when openFile returned; the kind differs from kCannotRead, so the checks that
  // follow fail as well.
  return LoadError(LoadError::Kind::kNotAContest, path, "");
}

TEST(RunlogStream, AMissingFileCannotBeRead) {
  const LoadError error = openingError("no such directory/runlog.txt");
  EXPECT_EQ(error.kind(), LoadError::Kind::kCannotRead);
  EXPECT_EQ(error.path(), "no such directory/runlog.txt");
  EXPECT_NE(std::string(error.what()), "");
  EXPECT_EQ(error.exitStatus(), 2);
}

TEST(RunlogStream, OnlyARegularFileIsOpened) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("standings-open-" + std::to_string(std::rand()));
  // A directory named like a run log, so the refusal comes from the file's kind and not from its
  // name.
  std::filesystem::create_directories(folder / "runlog.txt");
  const std::string file = (folder / "plain.txt").string();
  std::FILE* plain = std::fopen(file.c_str(), "wb");
  ASSERT_NE(plain, nullptr);
  std::fputs("x\n", plain);
  std::fclose(plain);

  {
    const LoadError directory = openingError((folder / "runlog.txt").string());
    EXPECT_EQ(directory.kind(), LoadError::Kind::kCannotRead);
    // The message is the system's own text for is_a_directory.
    EXPECT_EQ(std::string(directory.what()),
              std::make_error_code(std::errc::is_a_directory).message());

    RunlogStream regular = RunlogStream::openFile(file);
    EXPECT_FALSE(regular.fail());
    EXPECT_EQ(deliverAll(regular), "x\n");
  }  // closed: Windows removes no open file
  std::filesystem::remove_all(folder);
}

}  // namespace
