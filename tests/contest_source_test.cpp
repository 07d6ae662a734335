/*
 * Tests how an input is recognised as an event feed or a run log, and how a path is resolved to
 * the file that gets loaded. The table from sniffCases is shared by three tests: the one that asks
 * formatOf directly, the one that feeds the same heads a few bytes at a time, and the one that
 * reads them from files. loadedAs turns either a load or its error back into a format name, so
 * heads that are not whole contests still show which loader took them. The fixture gives each test
 * its own empty temporary folder and removes it afterwards.
 */
#include "input/contest_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "input/input_file.h"
#include "input/input_format.h"
#include "input/load_result.h"

namespace {

namespace fs = std::filesystem;

// head is the start of an input; format is the name formatOf must give, compared as C strings.
struct SniffCase {
  std::string head;
  const char* format;
};

// The names compared with InputFormat::name, and the values loadedAs returns for a recognised
// input.
const char* const kFeed = "event feed";
const char* const kRunlog = "run log";

// Built once, on first use. The file test names its files by index into this table, so the order
// must stay fixed.
const std::vector<SniffCase>& sniffCases() {
  // A byte order mark counts only whole: two of its three bytes before "{" make a run log. A
  // leading "[" or form feed is not taken as a feed, and an empty or all-blank head falls to the
  // run log.
  static const std::vector<SniffCase> cases = {
      {"{\"type\":\"contest\"}", kFeed},
      {"  \r\n\t\n{", kFeed},
      {"\xEF\xBB\xBF{", kFeed},
      {"\xEF\xBB\xBF \n {", kFeed},
      {"<?xml version=\"1.0\"?>\n", kRunlog},
      {"\xEF\xBB\xBF<?xml", kRunlog},
      {"", kRunlog},
      {"   \n", kRunlog},
      {"[{\"type\":\"contest\"}]", kRunlog},
      {"\f{", kRunlog},
      {"\xEF\xBB{", kRunlog},
      {"\xEF\xBB", kRunlog},
      // Blanks beyond any block read at once.
      {std::string(10000, ' ') + "{}", kFeed},
      {std::string(10000, '\n') + "x", kRunlog},
  };
  return cases;
}

TEST(InputFormat, RecognisesTheFormatFromTheFirstByteThatIsNotBlank) {
  for (const SniffCase& c : sniffCases()) {
    EXPECT_STREQ(formatOf(c.head).name, c.format) << "'" << c.head << "'";
  }
}

// Every format's rules are the ones its loader gives its contests.
TEST(InputFormat, EachRowsRulesAreItsContests) {
  // The smallest input of each format that loads, so that the loaded contest's scoring can be set
  // against the rules its format row names.
  const std::string feed = R"({"type":"contest","id":"c","data":{"name":"C","duration":"5:00:00.000","penalty_time":20}})"
                           "\n"
                           R"({"type":"problems","id":"a","data":{"id":"a","label":"A"}})"
                           "\n";
  const std::string runlog = "l\nh \"a\" \"600\"\nh>C<\nl\n</users>\nl\n</problems>\n</languages>\nl\n";
  for (const std::string& text : {feed, runlog}) {
    const InputFormat& format = formatOf(text);
    MemoryByteSource source(text);
    const Contest contest = format.load("", source, "input", MemoryBudget(uint64_t{1} << 30)).contest;
    const ScoringRules& rules = *format.rules;
    EXPECT_EQ(contest.scoring.verdictsBy, rules.verdictsBy) << format.name;
    EXPECT_EQ(contest.scoring.acceptanceMinute, rules.acceptanceMinute) << format.name;
    EXPECT_EQ(contest.scoring.penaltyPerRejection, rules.penaltyPerRejection) << format.name;
    EXPECT_EQ(contest.scoring.tieOnLastAcceptance, rules.tieOnLastAcceptance) << format.name;
  }
}

// A source that gives its bytes a few at a time, as a pipe may.
class TricklingSource : public ByteSource {
 public:
  TricklingSource(std::string_view bytes, std::size_t step) : rest_(bytes), step_(step) {}
  // Copies the least of the room, the step and what is left. It returns zero only once every byte
  // is given, which the reader takes as the end.
  std::size_t read(char* into, std::size_t room) override {
    const std::size_t size = std::min({room, step_, rest_.size()});
    std::copy(rest_.begin(), rest_.begin() + static_cast<std::ptrdiff_t>(size), into);
    rest_.remove_prefix(size);
    return size;
  }
  bool failed() const override { return false; }
  // Like a pipe, it gives no size in advance.
  uint64_t expected() const override { return kUnknown; }

 private:
  std::string_view rest_;
  std::size_t step_;
};

// Which loader took an input: what a feed or a run log loader says of it.
std::string loadedAs(ByteSource& source) {
  // A successful feed load is told apart by its flag-based verdicts. An input that fails is told
  // by which loader's message the error holds. Any other message is returned whole, so the failing
  // EXPECT shows it.
  try {
    const LoadedContest loaded = loadInput(source, "input", MemoryBudget(uint64_t{1} << 30));
    return loaded.contest.scoring.verdictsBy == ScoringRules::VerdictsBy::kFlags ? kFeed : kRunlog;
  } catch (const LoadError& error) {
    const std::string what = error.what();
    if (what.find("not a contest feed") != std::string::npos) return kFeed;
    if (what.find("not a run log") != std::string::npos) return kRunlog;
    return what;
  }
}

// The format is told from the bytes read, however few come at a time, and those bytes are
// loaded with the rest: a whole contest of either format loads as from a file.
TEST(InputFormat, APipeIsRecognisedFromTheBytesItGave) {
  const std::string feed = R"({"type":"contest","id":"c","data":{"name":"Piped","duration":"5:00:00.000"}})"
                           "\n"
                           R"({"type":"problems","id":"a","data":{"id":"a","label":"A"}})"
                           "\n";
  const std::string runlog = "l\nh \"a\" \"600\"\nh>Piped<\nl\nu \"1\" \"T\"\n</users>\nl\np\n"
                             "</problems>\n</languages>\nl\nr \"1\" \"60\" \"OK\" \"1\" \"1\" \"\" \"\" \"\" \"0\"\n"
                             "</runs>\n";
  // One byte, three bytes, and a step larger than any input here, so the last reads everything at
  // once.
  for (const std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{100000}}) {
    for (const SniffCase& c : sniffCases()) {
      TricklingSource source(c.head, step);
      EXPECT_EQ(loadedAs(source), c.format) << "'" << c.head << "', " << step << " at a time";
    }
    for (const std::string& text : {feed, runlog}) {
      TricklingSource source(text, step);
      const LoadedContest loaded = loadInput(source, "input", MemoryBudget(uint64_t{1} << 30));
      EXPECT_EQ(loaded.contest.contestName, "Piped") << step;
      EXPECT_EQ(loaded.contest.problemCount, 1) << step;
    }
  }
}

class ContestSourceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the test, so no two tests share files; any leftovers from an earlier run are
    // removed first.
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
    // Binary, so the bytes reach the file unchanged, with no CR added before line feeds.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path dir_;
};

TEST_F(ContestSourceFiles, RecognisesFilesAsTheirHeadsAre) {
  for (std::size_t i = 0; i < sniffCases().size(); ++i) {
    const std::string path = write("file" + std::to_string(i), sniffCases()[i].head);
    // A plain file resolves to its own path with no format chosen; the format is told later from
    // its bytes.
    const ContestSource source = resolveContestSource(path);
    EXPECT_EQ(source.path, path);
    EXPECT_EQ(source.format, nullptr);
    const std::unique_ptr<InputFile> file = InputFile::open(path);
    EXPECT_EQ(loadedAs(file->source()), sniffCases()[i].format) << "'" << sniffCases()[i].head << "'";
  }
}

TEST_F(ContestSourceFiles, FindsTheFeedInAPackageFolder) {
  // With both names present, the .ndjson file is chosen, with or without a trailing slash. A
  // folder's feed file is a feed by its name, even when its content is only a line break.
  write("both/event-feed.ndjson", "{}");
  write("both/event-feed.json", "{}");
  write("json/event-feed.json", "\n");
  const std::string both = (dir_ / "both").string();
  EXPECT_EQ(resolveContestSource(both).path, both + "/event-feed.ndjson");
  EXPECT_EQ(resolveContestSource(both + "/").path, both + "/event-feed.ndjson");
  const ContestSource json = resolveContestSource((dir_ / "json").string());
  EXPECT_EQ(json.path, (dir_ / "json").string() + "/event-feed.json");
  ASSERT_NE(json.format, nullptr);
  EXPECT_STREQ(json.format->name, kFeed);
}

TEST_F(ContestSourceFiles, CannotReadWhatIsMissingOrNoFeedFolder) {
  fs::create_directories(dir_ / "empty");
  // A folder that only bears the feed file's name does not count as the feed.
  fs::create_directories(dir_ / "dir/event-feed.ndjson");
  const std::vector<std::string> paths = {(dir_ / "missing").string(), (dir_ / "empty").string(),
                                          (dir_ / "dir").string()};
  for (const std::string& path : paths) {
    try {
      resolveContestSource(path);
      ADD_FAILURE() << path << ": no error";
    } catch (const LoadError& error) {
      // Each case fails the same way: cannot read, the path as given, exit status 2.
      EXPECT_EQ(error.kind(), LoadError::Kind::kCannotRead);
      EXPECT_EQ(error.path(), path) << error.what();
      EXPECT_EQ(error.exitStatus(), 2);
    }
  }
}

}  // namespace
