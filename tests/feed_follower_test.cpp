#include "input/feed_follower.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "input/feed_line_parser.h"
#include "input/feed_loader.h"

namespace {

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

// A contest as one comparable text: its problems, teams and runs, each run's verdict by what
// it counts as.
std::string describe(const Contest& contest) {
  std::ostringstream out;
  out << contest.contestName << " " << contest.contestDuration << "\n";
  for (int32_t p = 0; p < contest.problemCount; ++p) out << problemLabel(contest, p) << " ";
  out << "\n";
  for (const Team& team : contest.teams) out << team.userId << ":" << team.name << " ";
  out << "\n";
  for (const Run& run : contest.runs) {
    const Verdict& verdict = contest.verdicts[run.verdict];
    out << run.time << "/" << run.userId << "/" << run.problem << "/"
        << (verdict.pending ? "?" : verdict.text) << " ";
  }
  out << "\n" << progressText(contest) << " " << contest.awards.size() << " awards";
  return out.str();
}

// Feeds `lines` to the tables, parsed as a reader would parse them.
void feed(FeedTables& tables, std::string lines) {
  lines.append(16, '\0');  // the parser's padding
  char* begin = lines.data();
  char* end = begin + lines.size() - 16;
  FeedLineParser parser;
  FeedBatch batch;
  parser.parse(begin, end, feedParseScratch(begin, end), batch);
  tables.apply(batch);
}

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

// The example feed taken a few lines at a time: after every part the contest followed is the
// contest of the feed so far, loaded whole.
TEST(FeedFollower, FollowsAFeedAsItComes) {
#if defined(_WIN32)
  GTEST_SKIP() << "the example is read by its path on the build machine";
#endif
  const std::vector<std::string> lines = linesOf(STANDINGS_EXAMPLES "/event-feed.ndjson");
  ASSERT_GT(lines.size(), 100u);
  std::mt19937 random(5);
  MemoryBudget budget(kNoLimit);
  FeedTables tables(budget);
  FeedFollower follower("feed");
  size_t next = 0;
  // The contest, problems and teams first: the board's objects.
  std::string head;
  while (next < lines.size() && lines[next].find("\"submissions\"") == std::string::npos) {
    head += lines[next++];
  }
  feed(tables, head);
  Contest followed = follower.start(tables, FeedReadSummary{}, budget).contest;
  size_t remade = 0;
  size_t changed = 0;
  while (next < lines.size()) {
    std::string part;
    for (size_t n = 1 + random() % 25; n > 0 && next < lines.size(); --n) part += lines[next++];
    feed(tables, part);
    const FeedFollower::Update update = follower.update(tables, followed, FeedReadSummary{}, budget);
    remade += update.remade;
    changed += update.changedRuns.size();
    std::string sofar;
    for (size_t i = 0; i < next; ++i) sofar += lines[i];
    const LoadedContest whole = loadFeedText(sofar, MemoryBudget(kNoLimit));
    ASSERT_EQ(describe(followed), describe(whole.contest)) << "after line " << next;
  }
  // The example's runs come in time order and its rejudgements change verdicts: no remaking.
  EXPECT_EQ(remade, 0u);
  EXPECT_GT(changed, 0u);
}

// A submission that would go anywhere but last, or a change to the board's objects, makes the
// contest anew, as loading it whole would make it.
TEST(FeedFollower, RemakesTheContestWhereAppendingCannotDo) {
  const std::string prelude =
      R"({"type":"contest","id":"c","data":{"id":"c","name":"C","duration":"5:00:00"}})"
      "\n"
      R"({"type":"judgement-types","id":null,"data":[{"id":"AC","solved":true},{"id":"WA","penalty":true}]})"
      "\n"
      R"({"type":"problems","id":"a","data":{"id":"a","label":"A","ordinal":1}})"
      "\n"
      R"({"type":"teams","id":"t1","data":{"id":"t1","name":"Alpha"}})"
      "\n";
  auto submission = [](const char* id, const char* time) {
    return std::string(R"({"type":"submissions","id":")") + id + R"(","data":{"id":")" + id +
           R"(","team_id":"t1","problem_id":"a","contest_time":")" + time + "\"}}\n";
  };
  const struct {
    const char* what;
    std::string later;
  } cases[] = {
      {"a submission earlier than the last", submission("s3", "0:10:00")},
      {"a new team",
       R"({"type":"teams","id":"t2","data":{"id":"t2","name":"Beta"}})"
       "\n"},
      {"a submission moved", submission("s1", "0:50:00")},
      {"a submission removed", R"({"type":"submissions","id":"s2","data":null})"
                               "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryBudget budget(kNoLimit);
    FeedTables tables(budget);
    FeedFollower follower("feed");
    const std::string first = prelude + submission("s1", "0:20:00") + submission("s2", "0:30:00");
    feed(tables, first);
    Contest followed = follower.start(tables, FeedReadSummary{}, budget).contest;
    feed(tables, c.later);
    EXPECT_TRUE(follower.update(tables, followed, FeedReadSummary{}, budget).remade);
    EXPECT_EQ(describe(followed),
              describe(loadFeedText(first + c.later, MemoryBudget(kNoLimit)).contest));
  }
}

}  // namespace
