#include "app/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, taken away after it.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("standings-output-test-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string path(const std::string& name) const { return (directory_ / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path directory_;
};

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

}  // namespace
