// The feed fixtures of tests/e2e/feeds read as their README says.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "input/contest_source.h"
#include "input/feed_loader.h"

namespace {

// The build supplies the folder of feed fixtures as STANDINGS_FEED_FIXTURES.
const std::string kFeeds = STANDINGS_FEED_FIXTURES;

// The largest budget, so no memory limit stops a load.
MemoryBudget unlimited() { return MemoryBudget(std::numeric_limits<uint64_t>::max()); }

// Each run as time:team/problem/verdict, "?" for a team or problem of none of the contest's.
std::vector<std::string> runsOf(const Contest& contest) {
  std::vector<std::string> runs;
  for (const auto& run : contest.runs) {
    std::string team = "?";
    for (const auto& t : contest.teams) {
      // Every team is scanned, so when teams share a user id, the last one listed names the run.
      if (t.userId == run.userId) team = t.name;
    }
    // A problem index outside the contest's range shows as "?".
    const std::string problem = run.problem >= 0 && run.problem < contest.problemCount
                                    ? contest.problemLabels[run.problem]
                                    : "?";
    // A verdict with empty text is a run still waiting for its judgement.
    const std::string verdict = contest.verdicts[run.verdict].text;
    runs.push_back(std::to_string(run.time) + ":" + team + "/" + problem + "/" +
                   (verdict.empty() ? "pending" : verdict));
  }
  return runs;
}

class FeedFixtures : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(_WIN32)
    // On Windows every test here is skipped before it runs.
    GTEST_SKIP() << "the fixtures are read by their path on the build machine";
#endif
  }
};

TEST_F(FeedFixtures, APackageFolder) {
  // The folder path alone must be enough for the source to be recognised as an event feed.
  const ContestSource source = resolveContestSource(kFeeds + "/package");
  ASSERT_NE(source.format, nullptr);
  EXPECT_STREQ(source.format->name, "event feed");
  const LoadedContest loaded = loadContest(source, unlimited());
  const Contest& contest = loaded.contest;
  EXPECT_EQ(contest.contestName, "Feed Cup");
  EXPECT_EQ(contest.contestDuration, 5 * 3600);
  EXPECT_EQ(contest.freezeTime, 4 * 3600);
  EXPECT_EQ(contest.scoring.penaltyPerRejection, 20);
  EXPECT_EQ(contest.problemLabels, (std::vector<std::string>{"A", "B", "C"}));
  std::vector<std::string> teams;
  for (const auto& team : contest.teams) teams.push_back(team.name);
  EXPECT_EQ(teams, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  // Runs of no known team stay in the contest and show as "?". The run at 17999 seconds, the last
  // second of the five hours, has no judgement and shows as "pending".
  EXPECT_EQ(runsOf(contest),
            (std::vector<std::string>{"300:?/A/AC", "600:Alpha/A/WA", "1200:Alpha/A/AC",
                                      "1859:Beta/B/CE", "2700:Beta/B/AC", "3600:Gamma/A/AC",
                                      "3600:?/A/AC", "7200:Alpha/C/AC", "17999:Beta/C/pending"}));
  EXPECT_EQ(loaded.report.warnings, std::vector<std::string>{"1 submission has no judgement"});
}

TEST_F(FeedFixtures, ADamagedFeed) {
  const std::string path = kFeeds + "/damaged.ndjson";
  // Recognised as a feed from its first bytes.
  const LoadedContest loaded = loadContest(resolveContestSource(path), unlimited());
  // The unreadable lines are dropped, and the runs that can be read keep their order.
  EXPECT_EQ(runsOf(loaded.contest),
            (std::vector<std::string>{"120:Solo/P/pending", "180:Solo/P/AC", "240:Solo/P/WA"}));
  EXPECT_EQ(loaded.report.warnings,
            (std::vector<std::string>{"4 lines could not be read (first: line 4)",
                                      "1 submission has no judgement"}));
}

TEST_F(FeedFixtures, AFeedWithoutProblems) {
  const std::string path = kFeeds + "/no_problems.ndjson";
  try {
    loadFeed(path, unlimited());
    ADD_FAILURE() << "no error";
  } catch (const LoadError& error) {
    // The error carries the file's path apart from its message; exit status 2 marks input that is
    // not a contest feed.
    EXPECT_EQ(error.path() + ": " + error.what(), path + ": not a contest feed: no problems");
    EXPECT_EQ(error.exitStatus(), 2);
  }
}

}  // namespace
