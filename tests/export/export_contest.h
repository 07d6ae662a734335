// Small contests built in memory for the export tests, with their standings made by the
// engine, as the program makes them.
#ifndef STANDINGS_TESTS_EXPORT_EXPORT_CONTEST_H_
#define STANDINGS_TESTS_EXPORT_EXPORT_CONTEST_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "feed_verdicts.h"
#include "standings/rules.h"
#include "standings/standings_engine.h"

struct TestRun {
  int32_t time;  // seconds
  int32_t userId;
  int32_t problem;  // zero-based
  std::string verdict;
};

inline Contest makeContest(const std::vector<std::string>& names, int32_t problems,
                           const std::vector<TestRun>& runs, int32_t durationSeconds = 18000,
                           std::string title = "Test Contest") {
  Contest contest;
  contest.contestName = std::move(title);
  contest.contestDuration = durationSeconds;
  contest.problemCount = problems;
  for (size_t i = 0; i < names.size(); ++i) {
    Team team;
    team.name = names[i];
    team.userId = static_cast<int32_t>(i + 1);
    contest.teams.push_back(team);
  }
  for (const TestRun& given : runs) {
    uint32_t verdict = 0;
    while (verdict < contest.verdicts.size() && contest.verdicts[verdict].text != given.verdict) {
      ++verdict;
    }
    if (verdict == contest.verdicts.size()) contest.verdicts.push_back({given.verdict});
    Run run;
    run.time = given.time;
    run.userId = given.userId;
    run.problem = given.problem;
    run.verdict = verdict;
    contest.runs.push_back(run);
  }
  return contest;
}

// A frozen feed's contest: Alpha solved A; Beta was rejected on A and has a submission
// without a judgement there (?2); Gamma has one on B, rejected after it (?2, one not
// judged). Alpha's organisation names its country, Beta's not; Gamma has none. The feed
// froze at 4:00 and ended, 2 submissions without a judgement.
inline Contest frozenFeed() {
  Contest contest = makeContest({"Alpha", "Beta", "Gamma"}, 2,
                                {{600, 1, 0, "AC"},
                                 {700, 2, 0, "WA"},
                                 {14500, 2, 0, "?"},
                                 {14600, 3, 1, "?"},
                                 {14700, 3, 1, "WA"}},
                                18000, "Cup");
  scoreAsFeed(contest);
  contest.organizations = {{"kth", "KTH", "KTH Royal Institute of Technology", "SWE"},
                           {"itmo", "ITMO", "", ""}};
  contest.teamOrganization = {0, 1, -1};
  contest.progress.known = true;
  contest.progress.ended = true;
  contest.progress.frozenAt = 14400;
  contest.progress.reached = 14700;
  contest.progress.pending = 2;
  return contest;
}

// The contest and its standings after `cursor` runs (all of them by default), from a fresh
// engine each time.
struct ContestAt {
  Contest contest;
  std::unique_ptr<StandingsEngine> engine;
  const Standings* standings = nullptr;

  explicit ContestAt(Contest given, int32_t cursor = INT32_MAX) : contest(std::move(given)) {
    engine = std::make_unique<StandingsEngine>(contest, rulesFor(contest));
    standings = &engine->at(cursor);
  }
};

#endif  // STANDINGS_TESTS_EXPORT_EXPORT_CONTEST_H_
