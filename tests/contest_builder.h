// Builds contest states in memory, shaped as the loader leaves them, for tests that start
// after loading.
#ifndef STANDINGS_TESTS_CONTEST_BUILDER_H_
#define STANDINGS_TESTS_CONTEST_BUILDER_H_

#include <memory>
#include <string>
#include <vector>

#include "state/contest_state.h"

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

inline std::unique_ptr<ContestState> buildContest(const std::vector<TeamSpec>& teams,
                                                  int32_t problemCount,
                                                  const std::vector<RunSpec>& runs,
                                                  int32_t contestDuration = 18000,
                                                  std::string contestName = "Test Contest") {
  auto state = std::make_unique<ContestState>(RunlogStream::fromText(""));
  state->contestName = std::move(contestName);
  state->contestDuration = contestDuration;
  state->problemCount = problemCount;
  for (const TeamSpec& given : teams) {
    Team team;
    team.userId = given.userId;
    team.name = given.name;
    team.acceptMinute.assign(static_cast<size_t>(problemCount), -1);
    team.rejectCount.assign(static_cast<size_t>(problemCount), 0);
    team.solved.assign(static_cast<size_t>(problemCount), 0);
    state->teams.push_back(team);
  }
  state->teamCount = static_cast<int32_t>(teams.size());
  for (const RunSpec& given : runs) {
    Run run;
    run.time = given.time;
    run.verdict = given.verdict;
    run.userId = given.userId;
    run.problem = given.problem;
    run.testNumber = given.testNumber;
    state->runs.push_back(run);
  }
  state->lastSubmitTeam = kNoneMarker;
  state->lastSuccessTeam = kNoneMarker;
  return state;
}

#endif  // STANDINGS_TESTS_CONTEST_BUILDER_H_
