/*
 * Checks recomputeStandings, which rebuilds a ContestState from the first N runs. It recomputes
 * each team's cells (acceptance minute, rejection count, solved flag), its solved count and
 * penalty, and the last-submit and last-success summaries and shown minute. The tests trace a
 * worked example step by step and check that stepping back equals reaching the smaller cursor
 * directly. They also pin exact verdict matching, the rounding of acceptanceMinute, the penalty
 * rule, which runs count for nothing, and how duplicate ids resolve. A randomized test compares
 * the indexed implementation with referenceRecompute, a plain scan over the teams.
 */
#include "standings/standings_computation.h"

#include <gtest/gtest.h>

#include <random>

#include "contest_builder.h"
#include "standings/ranking.h"

namespace {

// Finds the first team with the id, whatever position it now holds. It throws logic_error when
// none has it, which fails the test.
const Team& teamWithId(const ContestState& state, int32_t userId) {
  for (const Team& team : state.teams) {
    if (team.userId == userId) return team;
  }
  throw std::logic_error("no such team");
}

// One team's problem. An acceptMinute of -1 means untouched and 0 means tried but not solved, as
// referenceRecompute sets them. Otherwise it is the acceptance minute.
struct Cell {
  int32_t acceptMinute;
  int32_t rejectCount;
  uint8_t solved;
  bool operator==(const Cell& other) const {
    return acceptMinute == other.acceptMinute && rejectCount == other.rejectCount &&
           solved == other.solved;
  }
};

Cell cellOf(const Team& team, size_t problem) {
  return {team.acceptMinute[problem], team.rejectCount[problem], team.solved[problem]};
}

// Team K (id 7) and five runs, the fifth by an id that has no team.
std::unique_ptr<ContestState> workedExample() {
  // RunSpec values are {seconds, verdict, user id, problem, test number}. The last argument, 900
  // s, gives the 15 minutes shown once all runs are applied.
  return buildContest({{7, "K"}}, 2,
                      {{30, "WA", 7, 0, 4},
                       {100, "CE", 7, 0, 0},
                       {125, "OK", 7, 0, 0},
                       {200, "WA", 7, 0, 6},
                       {210, "OK", 9, 1, 0}},
                      900);
}

TEST(RecomputeStandings, WorkedExampleStepByStep) {
  struct Row {
    int32_t runs;
    Cell cell;
    int32_t solvedCount, penalty;
    const char* submitTeam;
    int32_t submitTime;
    const char* submitVerdict;
    const char* successTeam;
    int32_t shownMinute;
  };
  // At three runs, the OK at 125 s rounds up to minute 3. Adding 20 for the earlier WA gives a
  // penalty of 23. The shown minute rounds the same 125 s down, to 2.
  const Row rows[] = {
      {0, {-1, 0, 0}, 0, 0, "-1", 0, nullptr, "-1", 0},
      {1, {0, 1, 0}, 0, 0, "K", 30, "WA", "-1", 0},
      {2, {0, 1, 0}, 0, 0, "K", 30, "WA", "-1", 0},  // CE is not counted
      {3, {3, 1, 1}, 1, 23, "K", 125, "OK", "K", 2},
      {4, {3, 1, 1}, 1, 23, "K", 125, "OK", "K", 2},   // after the acceptance: nothing
      {5, {3, 1, 1}, 1, 23, "K", 125, "OK", "K", 15},  // all runs: the contest's minutes
  };
  auto state = workedExample();
  for (const Row& row : rows) {
    recomputeStandings(*state, row.runs);
    const Team& k = state->teams[0];
    EXPECT_EQ(cellOf(k, 0), row.cell) << "N=" << row.runs;
    EXPECT_EQ(cellOf(k, 1), (Cell{-1, 0, 0})) << "N=" << row.runs;
    EXPECT_EQ(k.solvedCount, row.solvedCount) << "N=" << row.runs;
    EXPECT_EQ(k.penalty, row.penalty) << "N=" << row.runs;
    // "-1" is the summaries' marker for no team.
    EXPECT_EQ(state->lastSubmitTeam, row.submitTeam) << "N=" << row.runs;
    EXPECT_EQ(state->lastSubmitTime, row.submitTime) << "N=" << row.runs;
    if (row.submitVerdict != nullptr) {
      EXPECT_EQ(state->lastSubmitVerdict, row.submitVerdict) << "N=" << row.runs;
      EXPECT_EQ(state->lastSubmitProblem, 0);
      // The test stays 4 after the acceptance because the OK does not write it. The WA at 200 s
      // falls on a solved problem and is passed over.
      EXPECT_EQ(state->lastSubmitTest, 4) << "only counted rejections write the test";
    }
    EXPECT_EQ(state->lastSuccessTeam, row.successTeam) << "N=" << row.runs;
    EXPECT_EQ(state->shownMinute, row.shownMinute) << "N=" << row.runs;
  }
  EXPECT_EQ(state->lastSuccessTime, 125);
  EXPECT_EQ(state->lastSuccessVerdict, "OK");
}

// recomputeStandings must leave nothing behind from a larger cursor. Each step up is followed by a
// step down and compared with a state that only ever went to the smaller cursor.
TEST(RecomputeStandings, StepBackEqualsReachingTheSmallerCursorDirectly) {
  auto stepped = workedExample();
  auto direct = workedExample();
  for (int32_t n = 1; n <= 5; ++n) {
    recomputeStandings(*stepped, n);
    recomputeStandings(*stepped, n - 1);
    recomputeStandings(*direct, n - 1);
    EXPECT_EQ(cellOf(stepped->teams[0], 0), cellOf(direct->teams[0], 0)) << n;
    EXPECT_EQ(stepped->teams[0].penalty, direct->teams[0].penalty) << n;
    EXPECT_EQ(stepped->lastSubmitTeam, direct->lastSubmitTeam) << n;
    EXPECT_EQ(stepped->lastSuccessTeam, direct->lastSuccessTeam) << n;
    EXPECT_EQ(stepped->shownMinute, direct->shownMinute) << n;
  }
  recomputeStandings(*stepped, 1);
  recomputeStandings(*stepped, 0);
  // With no counted run before the cursor, the shown minute falls back to 0.
  EXPECT_EQ(stepped->shownMinute, 0) << "stepping back over the only counted submission";
}

TEST(RecomputeStandings, VerdictsAreComparedExactly) {
  struct Case {
    const char* verdict;
    Cell cell;
  };
  // Only the exact text "OK" solves. "CE", "IG" and "IN" are not counted, so the cell stays
  // untouched at -1. Any other text is a rejection, including case changes, a trailing space, the
  // empty text and a prefix like "C".
  const Case cases[] = {
      {"OK", {1, 0, 1}}, {"WA", {0, 1, 0}},  {"ok", {0, 1, 0}},  {"OK ", {0, 1, 0}},
      {"", {0, 1, 0}},   {"CE", {-1, 0, 0}}, {"IG", {-1, 0, 0}}, {"IN", {-1, 0, 0}},
      {"ce", {0, 1, 0}}, {"C", {0, 1, 0}},
  };
  for (const Case& c : cases) {
    auto state = buildContest({{1, "T"}}, 1, {{30, c.verdict, 1, 0}});
    recomputeStandings(*state, 1);
    EXPECT_EQ(cellOf(state->teams[0], 0), c.cell) << '"' << c.verdict << '"';
  }
}

TEST(AcceptanceMinute, RoundsUpAndFollowsTheFormulaBelowZero) {
  // The expected values equal the division by 60 truncated toward zero, plus one when there is a
  // remainder. For example, -90 gives -1 + 1 = 0, -30 gives 0 + 1 = 1, and INT32_MIN gives
  // -35791394 + 1.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},
      {1, 1},
      {59, 1},
      {60, 1},
      {61, 2},
      {125, 3},
      {-30, 1},
      {-90, 0},
      {-150, -1},
      {INT32_MAX, 35791395},
      {INT32_MIN, -35791393},
  };
  for (auto [seconds, minute] : cases) EXPECT_EQ(acceptanceMinute(seconds), minute) << seconds;
}

// Problem 0: two rejections, then OK at 61 s, minute 2. Problem 1 is rejected twice and never
// solved, so its cell records the tries but the penalty ignores them.
TEST(RecomputeStandings, PenaltyAddsTwentyPerRejectionBeforeTheAcceptance) {
  auto state = buildContest(
      {{1, "T"}}, 2,
      {{10, "WA", 1, 0}, {20, "TL", 1, 0}, {61, "OK", 1, 0}, {70, "WA", 1, 1}, {80, "WA", 1, 1}});
  recomputeStandings(*state, 5);
  EXPECT_EQ(state->teams[0].solvedCount, 1);
  EXPECT_EQ(state->teams[0].penalty, 42) << "2 + 40; rejections of an unsolved problem add nothing";
  EXPECT_EQ(cellOf(state->teams[0], 1), (Cell{0, 2, 0}));
}

// Team 1's WA at 120 s lands on a solved problem and is skipped entirely. That leaves U's WA, with
// its test 5, as the last submission.
TEST(RecomputeStandings, RunsAfterTheAcceptanceChangeNothing) {
  auto state = buildContest(
      {{1, "T"}, {2, "U"}}, 1,
      {{60, "OK", 1, 0}, {90, "WA", 2, 0, 5}, {120, "WA", 1, 0, 9}, {150, "OK", 1, 0}});
  recomputeStandings(*state, 4);
  const Team& t = teamWithId(*state, 1);
  EXPECT_EQ(cellOf(t, 0), (Cell{1, 0, 1}));
  EXPECT_EQ(t.penalty, 1) << "the second OK keeps the first acceptance minute";
  EXPECT_EQ(state->lastSubmitTeam, "U");
  EXPECT_EQ(state->lastSubmitTest, 5);
  EXPECT_EQ(state->lastSuccessTime, 60);
}

// Stepping back to zero resets only the team marker and the time. The verdict and test keep their
// old values because they mean nothing while the team is "-1".
TEST(RecomputeStandings, SummaryFieldsWithNothingNewKeepTheirValues) {
  auto state = buildContest({{1, "T"}}, 1, {{90, "WA", 1, 0, 3}, {100, "CE", 1, 0}});
  recomputeStandings(*state, 1);
  recomputeStandings(*state, 0);
  EXPECT_EQ(state->lastSubmitTeam, "-1");
  EXPECT_EQ(state->lastSubmitTime, 0);
  EXPECT_EQ(state->lastSubmitVerdict, "WA") << "not read while the team is the none marker";
  EXPECT_EQ(state->lastSubmitTest, 3);
}

// 125 s shows minute 2 here but would be acceptance minute 3. With every run applied, the 900 s
// length gives 15.
TEST(RecomputeStandings, FooterMinute) {
  auto state = buildContest({{1, "T"}}, 1, {{125, "WA", 1, 0}, {4000, "CE", 1, 0}}, 900);
  recomputeStandings(*state, 1);
  EXPECT_EQ(state->shownMinute, 2) << "rounded down, where the acceptance minute rounds up";
  recomputeStandings(*state, 2);
  EXPECT_EQ(state->shownMinute, 15) << "all runs applied: the contest's length";

  // Zero runs means the cursor 0 covers all of them, so the 90 s length gives minute 1.
  auto noRuns = buildContest({{1, "T"}}, 1, {}, 90);
  recomputeStandings(*noRuns, 0);
  EXPECT_EQ(noRuns->shownMinute, 1);
}

// Problems -1, 2 (equal to the problem count), INT32_MIN and INT32_MAX are out of range. User 42
// has no team, and CE is not counted.
TEST(RecomputeStandings, RunsThatCountForNothing) {
  // Problems outside the range, and an id without a team, change no cell and no summary.
  auto state = buildContest({{1, "T"}}, 2,
                            {{60, "OK", 1, -1},
                             {60, "WA", 1, 2},
                             {60, "OK", 1, INT32_MIN},
                             {60, "OK", 1, INT32_MAX},
                             {60, "OK", 42, 0},
                             {60, "CE", 1, 0}});
  recomputeStandings(*state, 6);
  EXPECT_EQ(cellOf(state->teams[0], 0), (Cell{-1, 0, 0}));
  EXPECT_EQ(cellOf(state->teams[0], 1), (Cell{-1, 0, 0}));
  EXPECT_EQ(state->lastSubmitTeam, "-1");
  EXPECT_EQ(state->lastSuccessTeam, "-1");
}

// The run is credited to whichever team with id 5 comes first in the teams vector at the time of
// the call.
TEST(RecomputeStandings, DuplicateIdsGoToTheFirstTeamInTheCurrentOrder) {
  auto state = buildContest({{5, "Zed"}, {5, "Amy"}}, 1, {{60, "OK", 5, 0}});
  recomputeStandings(*state, 1);
  EXPECT_EQ(state->teams[0].name, "Zed");
  EXPECT_EQ(state->teams[0].solvedCount, 1);
  EXPECT_EQ(state->teams[1].solvedCount, 0);

  std::swap(state->teams[0], state->teams[1]);  // as a redraw's sort may leave them
  // The recompute clears every cell, so Zed loses the solve it had before the swap.
  recomputeStandings(*state, 1);
  EXPECT_EQ(state->teams[0].name, "Amy");
  EXPECT_EQ(state->teams[0].solvedCount, 1);
  EXPECT_EQ(state->lastSuccessTeam, "Amy");
}

// The defining behaviour, written the plain way: every run scans the teams from the front,
// and runs on a solved problem are looked at and passed over.
void referenceRecompute(ContestState& state, int32_t runCount) {
  // Only the cells and the team and time markers are reset. The verdict, test and problem
  // summaries keep their values, matching the test of summary fields with nothing new.
  for (Team& team : state.teams) {
    std::fill(team.acceptMinute.begin(), team.acceptMinute.end(), -1);
    std::fill(team.rejectCount.begin(), team.rejectCount.end(), 0);
    std::fill(team.solved.begin(), team.solved.end(), 0);
  }
  state.lastSubmitTeam = state.lastSuccessTeam = "-1";
  state.lastSubmitTime = 0;
  for (int32_t i = 0; i < runCount; ++i) {
    const Run& run = state.runs[static_cast<size_t>(i)];
    VerdictClass verdict = classifyVerdict(run.verdict);
    // Uncounted verdicts are skipped before the range check, so they never touch a cell or a
    // summary.
    if (verdict == VerdictClass::kNotCounted) continue;
    if (run.problem < 0 || run.problem >= state.problemCount) continue;
    Team* team = nullptr;
    for (Team& candidate : state.teams) {
      if (candidate.userId == run.userId) {
        team = &candidate;
        break;
      }
    }
    auto p = static_cast<size_t>(run.problem);
    // A run on an already solved problem changes nothing, not even the last-submit summary.
    if (team == nullptr || team->solved[p] != 0) continue;
    state.lastSubmitTeam = team->name;
    state.lastSubmitProblem = run.problem;
    state.lastSubmitTime = run.time;
    state.lastSubmitVerdict = run.verdict;
    if (verdict == VerdictClass::kRejection) {
      ++team->rejectCount[p];
      // A rejection sets the minute to 0, marking the cell as tried, as opposed to -1 for
      // untouched.
      team->acceptMinute[p] = 0;
      state.lastSubmitTest = run.testNumber;
    } else {
      state.lastSuccessTeam = team->name;
      state.lastSuccessProblem = run.problem;
      state.lastSuccessTime = run.time;
      state.lastSuccessVerdict = run.verdict;
      team->acceptMinute[p] = acceptanceMinute(run.time);
      team->solved[p] = 1;
    }
  }
  for (Team& team : state.teams) {
    team.solvedCount = 0;
    team.penalty = 0;
    for (size_t p = 0; p < team.solved.size(); ++p) {
      if (team.solved[p] == 0) continue;
      ++team.solvedCount;
      // Rejections count toward the penalty only on solved problems, at 20 minutes each.
      team.penalty += team.acceptMinute[p] + 20 * team.rejectCount[p];
    }
  }
}

// The fixed seed makes every run of the test see the same 200 contests.
TEST(RecomputeStandings, IndexedLookupAgreesWithAScanOverRandomContests) {
  std::mt19937 random(12345);
  for (int contest = 0; contest < 200; ++contest) {
    // Few distinct ids among many teams gives duplicates; a wide id range the sparse index;
    // thousands of problems more cells than the runs by user mark acceptances in.
    int teamCount = 1 + static_cast<int>(random() % 40);
    const int shape = contest % 3;
    // Ids are drawn from 0 to idRange - 1, then shifted down by 5, so negative ids occur too.
    int32_t idRange = shape == 0 ? 30 : shape == 1 ? 1000000000 : 1000;
    // With 3 problems, the drawn problems -1 and 3 fall out of range.
    const int32_t problems = shape == 2 ? 17000 : 3;
    std::vector<TeamSpec> teams;
    for (int t = 0; t < teamCount; ++t) {
      teams.push_back({static_cast<int32_t>(random() % static_cast<uint32_t>(idRange)) - 5,
                       std::string(1, static_cast<char>('a' + random() % 3))});
    }
    std::vector<RunSpec> runs;
    const char* verdicts[] = {"OK", "WA", "CE", "TL"};
    for (int r = 0; r < 300; ++r) {
      const TeamSpec& by = teams[random() % teams.size()];
      // One run in ten uses id 999. In the 30-id shape, ids span -5 to 24, so 999 matches no team
      // there.
      runs.push_back({static_cast<int32_t>(random() % 18000), verdicts[random() % 4],
                      random() % 10 == 0 ? 999 : by.userId, static_cast<int32_t>(random() % 5) - 1,
                      static_cast<int32_t>(random() % 50)});
    }
    auto fast = buildContest(teams, problems, runs);
    auto plain = buildContest(teams, problems, runs);
    // The cursors go both forward and back, including to 0 and back up, so stale state from an
    // earlier cursor would show.
    for (int32_t n : {0, 100, 300, 1, 150, 299}) {
      recomputeStandings(*fast, n);
      referenceRecompute(*plain, n);
      ASSERT_EQ(fast->lastSubmitTeam, plain->lastSubmitTeam);
      ASSERT_EQ(fast->lastSubmitProblem, plain->lastSubmitProblem);
      ASSERT_EQ(fast->lastSubmitTime, plain->lastSubmitTime);
      ASSERT_EQ(fast->lastSubmitVerdict, plain->lastSubmitVerdict);
      ASSERT_EQ(fast->lastSubmitTest, plain->lastSubmitTest);
      ASSERT_EQ(fast->lastSuccessTeam, plain->lastSuccessTeam);
      ASSERT_EQ(fast->lastSuccessProblem, plain->lastSuccessProblem);
      ASSERT_EQ(fast->lastSuccessTime, plain->lastSuccessTime);
      ASSERT_EQ(fast->lastSuccessVerdict, plain->lastSuccessVerdict);
      for (size_t t = 0; t < fast->teams.size(); ++t) {
        ASSERT_EQ(fast->teams[t].name, plain->teams[t].name);
        ASSERT_EQ(fast->teams[t].acceptMinute, plain->teams[t].acceptMinute);
        ASSERT_EQ(fast->teams[t].rejectCount, plain->teams[t].rejectCount);
        ASSERT_EQ(fast->teams[t].solved, plain->teams[t].solved);
        ASSERT_EQ(fast->teams[t].solvedCount, plain->teams[t].solvedCount);
        ASSERT_EQ(fast->teams[t].penalty, plain->teams[t].penalty);
      }
      // Reorder both the same way, as the screen does between steps.
      sortTeams(*fast);
      plain->teams = fast->teams;
    }
  }
}

}  // namespace
