// Builds contests in memory, shaped as the run log loader leaves them, for tests that start
// after loading; and runs the standings engine on them.
#ifndef STANDINGS_TESTS_CONTEST_BUILDER_H_
#define STANDINGS_TESTS_CONTEST_BUILDER_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "contest/contest.h"
#include "standings/rules.h"
#include "standings/standings.h"
#include "standings/standings_engine.h"

struct TeamSpec {
  int32_t userId;
  std::string name;
};

struct RunSpec {
  int32_t time;
  std::string verdict;
  int32_t userId;
  int32_t problem;  // zero-based
  int32_t testNumber = 0;
};

// The verdict table holds each text once, in the order the runs first name it, as the loader
// makes it.
inline Contest buildContest(const std::vector<TeamSpec>& teams, int32_t problemCount,
                            const std::vector<RunSpec>& runs, int32_t contestDuration = 18000,
                            std::string contestName = "Test Contest") {
  Contest contest;
  contest.contestName = std::move(contestName);
  contest.contestDuration = contestDuration;
  contest.problemCount = problemCount;
  for (const TeamSpec& given : teams) contest.teams.push_back(Team{given.name, given.userId});
  for (const RunSpec& given : runs) {
    Run run;
    run.time = given.time;
    run.userId = given.userId;
    run.problem = given.problem;
    run.testNumber = given.testNumber;
    run.verdict = static_cast<uint32_t>(contest.verdicts.size());
    for (uint32_t v = 0; v < contest.verdicts.size(); ++v) {
      if (contest.verdicts[v].text == given.verdict) run.verdict = v;
    }
    if (run.verdict == contest.verdicts.size()) contest.verdicts.push_back({given.verdict});
    contest.runs.push_back(run);
  }
  return contest;
}

// A contest with an engine over it, by the contest's own rules. Neither moves: the engine
// holds on to the contest.
struct ReplayedContest {
  explicit ReplayedContest(Contest given)
      : contest(std::move(given)), engine(contest, rulesFor(contest)) {}
  ReplayedContest(const ReplayedContest&) = delete;
  ReplayedContest& operator=(const ReplayedContest&) = delete;

  Contest contest;
  StandingsEngine engine;
};

// The standings after the first `cursor` runs, from an engine that has made none before.
inline Standings standingsAt(const Contest& contest, int32_t cursor) {
  StandingsEngine engine(contest, rulesFor(contest));
  return engine.at(cursor);
}

// The first screen's standings: the contest as loaded, nothing replayed.
inline Standings loadedStandings(const Contest& contest) {
  StandingsEngine engine(contest, rulesFor(contest));
  return engine.loaded();
}

// Standings made by hand, for what no short list of runs reaches (a thousand rejections,
// more solved than a contest has problems): one row per team in the contest's order, each
// ranked first, every cell untouched, nothing to report.
inline Standings standingsByHand(const Contest& contest) {
  Standings standings;
  standings.problemCount = contest.problemCount;
  for (uint32_t team = 0; team < contest.teams.size(); ++team) {
    standings.rows.push_back(StandingsRow{team, 1, 0, 0, -1});
  }
  standings.cells.assign(contest.teams.size() * static_cast<size_t>(contest.problemCount), Cell{});
  return standings;
}

inline void setCell(Standings& standings, uint32_t team, int32_t problem, int32_t acceptMinute,
                    int32_t rejectCount, uint8_t solved) {
  Cell& cell =
      standings
          .cells[team * static_cast<size_t>(standings.problemCount) + static_cast<size_t>(problem)];
  cell = Cell{acceptMinute, rejectCount, solved};
}

#endif  // STANDINGS_TESTS_CONTEST_BUILDER_H_
