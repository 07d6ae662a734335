#include "input/contest_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/load_result.h"

namespace {

namespace fs = std::filesystem;

struct SniffCase {
  std::string head;
  SourceFormat format;
};

const std::vector<SniffCase>& sniffCases() {
  static const std::vector<SniffCase> cases = {
      {"{\"type\":\"contest\"}", SourceFormat::kFeed},
      {"  \r\n\t\n{", SourceFormat::kFeed},
      {"\xEF\xBB\xBF{", SourceFormat::kFeed},
      {"\xEF\xBB\xBF \n {", SourceFormat::kFeed},
      {"<?xml version=\"1.0\"?>\n", SourceFormat::kRunlog},
      {"\xEF\xBB\xBF<?xml", SourceFormat::kRunlog},
      {"", SourceFormat::kRunlog},
      {"   \n", SourceFormat::kRunlog},
      {"[{\"type\":\"contest\"}]", SourceFormat::kRunlog},
      {"\f{", SourceFormat::kRunlog},
      {"\xEF\xBB{", SourceFormat::kRunlog},
  };
  return cases;
}

TEST(ContestSource, SniffsTheFormatFromTheFirstByteThatIsNotBlank) {
  for (const SniffCase& c : sniffCases()) {
    EXPECT_EQ(sniffFormat(c.head), c.format) << "'" << c.head << "'";
  }
}

class ContestSourceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("standings-source-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path dir_;
};

TEST_F(ContestSourceFiles, SniffsFilesAsTheirHeadsAre) {
  for (std::size_t i = 0; i < sniffCases().size(); ++i) {
    const std::string path = write("file" + std::to_string(i), sniffCases()[i].head);
    const ContestSource source = resolveContestSource(path);
    EXPECT_EQ(source.path, path);
    EXPECT_EQ(source.format, sniffCases()[i].format) << "'" << sniffCases()[i].head << "'";
  }
  // Blanks beyond any block read at once.
  const std::string path = write("long", std::string(10000, ' ') + "{}");
  EXPECT_EQ(resolveContestSource(path).format, SourceFormat::kFeed);
}

TEST_F(ContestSourceFiles, FindsTheFeedInAPackageFolder) {
  write("both/event-feed.ndjson", "{}");
  write("both/event-feed.json", "{}");
  write("json/event-feed.json", "\n");
  const std::string both = (dir_ / "both").string();
  EXPECT_EQ(resolveContestSource(both).path, both + "/event-feed.ndjson");
  EXPECT_EQ(resolveContestSource(both + "/").path, both + "/event-feed.ndjson");
  const ContestSource json = resolveContestSource((dir_ / "json").string());
  EXPECT_EQ(json.path, (dir_ / "json").string() + "/event-feed.json");
  EXPECT_EQ(json.format, SourceFormat::kFeed);
}

TEST_F(ContestSourceFiles, CannotReadWhatIsMissingOrNoFeedFolder) {
  fs::create_directories(dir_ / "empty");
  fs::create_directories(dir_ / "dir/event-feed.ndjson");
  const std::vector<std::string> paths = {(dir_ / "missing").string(), (dir_ / "empty").string(),
                                          (dir_ / "dir").string()};
  for (const std::string& path : paths) {
    try {
      resolveContestSource(path);
      ADD_FAILURE() << path << ": no error";
    } catch (const LoadError& error) {
      EXPECT_EQ(error.kind(), LoadError::Kind::kCannotRead);
      EXPECT_EQ(error.path(), path) << error.what();
      EXPECT_EQ(error.exitStatus(), 2);
    }
  }
}

}  // namespace
