/*
 * Exercises writeFileWhole, sameFile and writeHistoryFile in a fresh directory for each test.
 * writeFileWhole takes a target path, a StreamWriter that writes the contents, and a string that
 * receives the reason on failure. The tests check that the bytes arrive as given, and that a
 * failure leaves no file and no temporary file. They also check that the mode of a replaced file
 * is kept and that links are followed. Pipes and devices are written in place, and a program ended
 * mid-write leaves the old file untouched. names() lists the whole directory, so every check on it
 * also proves that no stray file was left behind.
 */
#include "app/output_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/exports.h"
#include "export_contest.h"
#include "standings/rank_history.h"
#include "support/output_target.h"
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, taken away after it.
class OutputFileTest : public ::testing::Test {
 protected:
  // Naming the directory after the test keeps tests apart, and removing it first clears anything
  // an earlier run that was killed left there.
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("standings-output-test-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string path(const std::string& name) const { return (directory_ / name).string(); }
  // Sorted so that comparisons do not depend on the order in which the directory is iterated.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  // Read in binary so that line endings are compared byte for byte as written.
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path directory_;
};

// The lambda holds its own copy of the text, so it stays valid after the argument is gone.
StreamWriter writing(std::string text) {
  return [text](std::ostream& out) { out << text; };
}

TEST_F(OutputFileTest, WritesTheBytesAsGiven) {
  std::string reason;
  ASSERT_TRUE(writeFileWhole(path("a.csv"), writing("x,y\r\n1,2\r\n\n"), reason)) << reason;
  EXPECT_EQ(contents(path("a.csv")), "x,y\r\n1,2\r\n\n");
  EXPECT_EQ(names(), std::vector<std::string>{"a.csv"});
}

TEST_F(OutputFileTest, ReplacesAFileWhole) {
  std::string reason;
  // Replacing 100000 bytes with three leaves exactly "new", so nothing of the longer file remains
  // past the new end.
  ASSERT_TRUE(writeFileWhole(path("c.svg"), writing(std::string(100000, 'o')), reason));
  ASSERT_TRUE(writeFileWhole(path("c.svg"), writing("new"), reason)) << reason;
  EXPECT_EQ(contents(path("c.svg")), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"c.svg"});
}

TEST_F(OutputFileTest, PassesOverATemporaryFileLeftBehind) {
  { std::ofstream(path("c.svg.tmp")) << "left by a run that was killed"; }
  std::string reason;
  ASSERT_TRUE(writeFileWhole(path("c.svg"), writing("chart"), reason)) << reason;
  EXPECT_EQ(contents(path("c.svg")), "chart");
  EXPECT_EQ(names(), (std::vector<std::string>{"c.svg", "c.svg.tmp"}));
}

TEST_F(OutputFileTest, AMissingDirectoryIsAReasonAndNoFile) {
  std::string reason;
  // On failure the call returns false with a reason and leaves the directory empty.
  EXPECT_FALSE(writeFileWhole(path("missing/c.svg"), writing("chart"), reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_TRUE(names().empty());
}

TEST_F(OutputFileTest, ADirectoryInTheWayStaysAsItWas) {
  fs::create_directories(path("c.svg/inside"));
  std::string reason;
  EXPECT_FALSE(writeFileWhole(path("c.svg"), writing("chart"), reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(names(), std::vector<std::string>{"c.svg"});
  EXPECT_TRUE(fs::is_directory(path("c.svg/inside")));
}

TEST_F(OutputFileTest, StaleTemporaryFilesNeverBlockAWrite) {
  // This makes c.svg.tmp and c.svg.tmp1 through c.svg.tmp149; 151 names afterwards means all 150
  // are kept, plus c.svg, and no new temporary file remains.
  for (int i = 0; i < 150; ++i) {
    std::ofstream(path("c.svg.tmp" + (i == 0 ? std::string() : std::to_string(i)))) << "stale";
  }
  std::string reason;
  ASSERT_TRUE(writeFileWhole(path("c.svg"), writing("chart"), reason)) << reason;
  EXPECT_EQ(contents(path("c.svg")), "chart");
  EXPECT_EQ(names().size(), 151u);
}

// The file replaced keeps its permissions; one its owner may not write is refused.
TEST_F(OutputFileTest, KeepsTheModeOfWhatItReplacesAndRefusesAReadOnlyFile) {
  std::ofstream(path("c.svg")) << "old";
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(path("c.svg"), ownerOnly);
  const fs::perms before = fs::status(path("c.svg")).permissions();
  std::string reason;
  ASSERT_TRUE(writeFileWhole(path("c.svg"), writing("new"), reason)) << reason;
  EXPECT_EQ(contents(path("c.svg")), "new");
  EXPECT_EQ(fs::status(path("c.svg")).permissions(), before);

  // With every write bit removed the write is refused, and the reason is exactly strerror(EACCES);
  // the content stays "new" and no temporary file is left.
  fs::permissions(path("c.svg"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(writeFileWhole(path("c.svg"), writing("newer"), reason));
  EXPECT_EQ(reason, std::strerror(EACCES));
  EXPECT_EQ(contents(path("c.svg")), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"c.svg"});
  // Owner write is given back so the file is writable again before TearDown removes the directory.
  fs::permissions(path("c.svg"), fs::perms::owner_write, fs::perm_options::add);
}

// A link is followed: the file it names is replaced and the link stays a link, also when
// the file is not there yet.
TEST_F(OutputFileTest, FollowsALink) {
  fs::create_directories(path("charts"));
  std::ofstream(path("charts/real.svg")) << "old";
  std::error_code linked;
  // The link's target is relative and resolves from the link's own directory, into charts/.
  fs::create_symlink("charts/real.svg", path("c.svg"), linked);
  if (linked) GTEST_SKIP() << "no symbolic links here: " << linked.message();
  // d.svg names a file that does not exist yet; the write creates it through the link.
  fs::create_symlink("charts/new.svg", path("d.svg"));
  std::string reason;
  ASSERT_TRUE(writeFileWhole(path("c.svg"), writing("chart"), reason)) << reason;
  ASSERT_TRUE(writeFileWhole(path("d.svg"), writing("chart 2"), reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(path("c.svg")));
  EXPECT_TRUE(fs::is_symlink(path("d.svg")));
  EXPECT_EQ(contents(path("charts/real.svg")), "chart");
  EXPECT_EQ(contents(path("charts/new.svg")), "chart 2");
  EXPECT_EQ(names(), (std::vector<std::string>{"c.svg", "charts", "d.svg"}));
}

// a.txt and b.txt hold the same bytes but are different files, so identity, not content, decides.
// A missing path is never the same file, not even as itself. Hard and soft links are checked only
// where the platform lets them be made.
TEST_F(OutputFileTest, TellsOneFileByItsIdentity) {
  std::ofstream(path("a.txt")) << "a";
  std::ofstream(path("b.txt")) << "a";
  EXPECT_TRUE(sameFile(path("a.txt"), path("a.txt")));
  EXPECT_TRUE(sameFile(path("a.txt"), (directory_ / "." / "a.txt").string()));
  EXPECT_FALSE(sameFile(path("a.txt"), path("b.txt")));
  EXPECT_FALSE(sameFile(path("a.txt"), path("missing.txt")));
  EXPECT_FALSE(sameFile(path("missing.txt"), path("missing.txt")));
  std::error_code linked;
  fs::create_hard_link(path("a.txt"), path("hard.txt"), linked);
  if (!linked) {
    EXPECT_TRUE(sameFile(path("a.txt"), path("hard.txt")));
  }
  fs::create_symlink("a.txt", path("soft.txt"), linked);
  if (!linked) {
    EXPECT_TRUE(sameFile(path("soft.txt"), path("a.txt")));
  }
}

// The chart's replay is counted in the budget it is given, beside what is counted already:
// refused, with no file, where it does not fit, and given back once the chart is made.
TEST_F(OutputFileTest, TheChartsReplayIsCounted) {
  std::vector<std::string> teams;
  std::vector<TestRun> runs;
  for (int32_t i = 0; i < 200; ++i) {
    teams.push_back("Team " + std::to_string(i));
    // Team i solves problem i % 5 at minute i % 50 + 1, so 200 teams and 200 accepted runs spread
    // over five problems.
    runs.push_back({60 * (i % 50 + 1), i + 1, i % 5, "OK"});
  }
  const Contest contest = makeContest(teams, 5, runs);
  const uint64_t replay = rankHistoryBytes(contest);
  ASSERT_GT(replay, 0u);
  // The limit is 1 << 20 = 1048576 bytes. Taking limit − replay + 1 leaves replay − 1, one byte
  // short, so the chart is refused and no file is made.
  MemoryBudget tight(uint64_t{1} << 20);
  tight.take(tight.limit() - replay + 1, "the contest");
  EXPECT_FALSE(writeHistoryFile(path("c.svg"), contest, 10, tight));
  EXPECT_TRUE(names().empty());
  MemoryBudget room(uint64_t{1} << 20);
  // This leaves exactly `replay` bytes, which is enough; afterwards `left()` is back to `replay`.
  room.take(room.limit() - replay, "the contest");
  EXPECT_TRUE(writeHistoryFile(path("c.svg"), contest, 10, room));
  EXPECT_EQ(names(), std::vector<std::string>{"c.svg"});
  EXPECT_EQ(room.left(), replay);
}

#ifndef _WIN32
// A named pipe is written in place, for its reader; it stays a pipe.
TEST_F(OutputFileTest, WritesANamedPipeInPlace) {
  ASSERT_EQ(mkfifo(path("pipe.svg").c_str(), 0600), 0);
  std::string got;
  // Opening a FIFO blocks until both ends are open, so the reader has to run on its own thread
  // while the write goes ahead.
  std::thread reader([&] { got = contents(path("pipe.svg")); });
  std::string reason;
  EXPECT_TRUE(writeFileWhole(path("pipe.svg"), writing("through the pipe"), reason)) << reason;
  reader.join();
  EXPECT_EQ(got, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(path("pipe.svg")));
  EXPECT_EQ(names(), std::vector<std::string>{"pipe.svg"});
}

// A device is written in place: /dev/null stays /dev/null, even for root.
TEST_F(OutputFileTest, WritesADeviceInPlace) {
  std::string reason;
  EXPECT_TRUE(writeFileWhole("/dev/null", writing("nothing"), reason)) << reason;
  // The device is still a character device afterwards, so the write did not replace it with a
  // regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputFileTest, ANewFileTakesTheUsualMode) {
  // With umask 022 the new file must come out as 0644; the earlier mask is restored right after
  // the write.
  const mode_t mask = umask(022);
  std::string reason;
  ASSERT_TRUE(writeFileWhole(path("c.svg"), writing("chart"), reason)) << reason;
  umask(mask);
  struct stat status {};
  ASSERT_EQ(stat(path("c.svg").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// Ended by a signal while it writes, the program leaves no temporary file behind, and the
// file it was to replace as it was.
class OutputFileSignalTest : public OutputFileTest, public ::testing::WithParamInterface<int> {};

// EXPECT_EXIT runs the block in a child process. The writer flushes 100000 bytes and then raises
// the signal, so the program dies mid-write. `_Exit(0)` is reached only if the signal did not kill
// it, and that would fail KilledBySignal.
TEST_P(OutputFileSignalTest, TheTemporaryFileGoesWithTheProgram) {
  const int signal = GetParam();
  std::ofstream(path("c.svg")) << "old";
  const std::string target = path("c.svg");
  EXPECT_EXIT(
      {
        std::string reason;
        writeFileWhole(
            target,
            [signal](std::ostream& out) {
              // The flush puts the bytes into the temporary file before the signal, so there is a
              // partial file that must be taken away.
              out << std::string(100000, 'x') << std::flush;
              raise(signal);
            },
            reason);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(signal), "");
  // Back in the parent, only the old file remains, with its old contents.
  EXPECT_EQ(names(), std::vector<std::string>{"c.svg"});
  EXPECT_EQ(contents(path("c.svg")), "old");
}

// The same test runs once for each of these three signals.
INSTANTIATE_TEST_SUITE_P(EndingSignals, OutputFileSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT));
#else
// However the program ends while it writes, Windows takes the temporary file away with it.
TEST_F(OutputFileTest, TheTemporaryFileGoesWithTheProgram) {
  std::ofstream(path("c.svg")) << "old";
  const std::string target = path("c.svg");
  EXPECT_EXIT(
      {
        std::string reason;
        writeFileWhole(
            target,
            [](std::ostream& out) {
              // The flush puts bytes into the temporary file first; `_Exit(3)` then ends the
              // process with no cleanup of its own, and exit code 3 is what EXPECT_EXIT looks for.
              out << std::string(100000, 'x') << std::flush;
              std::_Exit(3);
            },
            reason);
      },
      ::testing::ExitedWithCode(3), "");
  // Back in the parent, only the old file remains, with its old contents.
  EXPECT_EQ(names(), std::vector<std::string>{"c.svg"});
  EXPECT_EQ(contents(path("c.svg")), "old");
}
#endif

}  // namespace
