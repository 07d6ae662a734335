/*
 * Checks computeRankHistory against standings rebuilt from scratch, and against hand-worked step
 * lists for small contests. rankAt reads the rank a team's step list gives at a minute.
 * rankFromScratch counts the leading runs in file order that fall at or before that minute, then
 * asks a fresh StandingsEngine for the standings after exactly that many runs. expectAsFromScratch
 * checks the history's shape and then compares both sources for every followed team at every
 * minute from 0 to endMinute. Random contests exercise it both on the whole board and on a board
 * limited to marked teams.
 */
#include "standings/rank_history.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "export_contest.h"

// Lets EXPECT_EQ compare whole vectors of steps; the printer below makes a failing comparison show
// each step as {minute, rank}.
bool operator==(const RankStep& a, const RankStep& b) {
  return a.minute == b.minute && a.rank == b.rank;
}
std::ostream& operator<<(std::ostream& out, const RankStep& step) {
  return out << "{" << step.minute << ", " << step.rank << "}";
}

namespace {

// The rank a history gives a team at `minute`.
int32_t rankAt(const TeamRankHistory& team, int32_t minute) {
  // Stays 0 only when no step starts at or before `minute`; expectAsFromScratch checks that every
  // history has a step at minute 0.
  int32_t rank = 0;
  for (const RankStep& step : team.steps) {
    // Steps rise in minute, so the first later step ends the search. For example, steps {0, 1},
    // {5, 2}, {20, 1} give rank 2 at minute 10.
    if (step.minute > minute) break;
    rank = step.rank;
  }
  return rank;
}

// The standings after every leading run of minute `minute` or before (at the end minute,
// after every run), made from scratch: the rank of `team` there.
int32_t rankFromScratch(const Contest& contest, uint32_t team, int32_t minute, bool end,
                        const std::vector<uint8_t>* onBoard = nullptr) {
  int32_t cursor = 0;
  // The count stops at the first run past `minute` in file order, even when later runs are
  // earlier. Negative times are clamped to minute 0. With `end` set, every run counts, including
  // runs past the contest's end.
  while (static_cast<size_t>(cursor) < contest.runs.size() &&
         (end || std::max(contest.runs[static_cast<size_t>(cursor)].time / 60, 0) <= minute)) {
    ++cursor;
  }
  // engine.at(cursor) is the standings after the first `cursor` runs.
  StandingsEngine engine(contest, rulesFor(contest));
  if (onBoard != nullptr) engine.setBoardTeams(*onBoard);
  for (const StandingsRow& row : engine.at(cursor).rows) {
    if (row.team == team) return row.rank;
  }
  // Reached when the team has no row, for example when it is off a group's board; the caller's
  // comparison then fails.
  return -1;
}

void expectAsFromScratch(const Contest& contest, const RankHistory& history, size_t top,
                         const std::vector<uint8_t>* onBoard = nullptr) {
  StandingsEngine engine(contest, rulesFor(contest));
  if (onBoard != nullptr) engine.setBoardTeams(*onBoard);
  // INT32_MAX takes every run, so these are the final standings. Their row order fixes which teams
  // the history must follow and in what order.
  const Standings& end = engine.at(INT32_MAX);
  // `top` may exceed the number of rows, and then every row is followed.
  ASSERT_EQ(history.teams.size(), std::min(top, end.rows.size()));
  int32_t worst = 1;
  for (size_t i = 0; i < history.teams.size(); ++i) {
    const TeamRankHistory& team = history.teams[i];
    EXPECT_EQ(team.team, end.rows[i].team) << "board place " << i;
    ASSERT_FALSE(team.steps.empty());
    EXPECT_EQ(team.steps.front().minute, 0);
    for (size_t s = 1; s < team.steps.size(); ++s) {
      EXPECT_LT(team.steps[s - 1].minute, team.steps[s].minute);
      // A step must change the rank, so the history holds no repeated steps.
      EXPECT_NE(team.steps[s - 1].rank, team.steps[s].rank);
    }
    // Every minute from 0 through endMinute is checked, both ends included; only at endMinute do
    // all runs count.
    for (int32_t minute = 0; minute <= history.endMinute; ++minute) {
      const int32_t rank = rankAt(team, minute);
      // The largest rank any followed team reaches at any minute must equal history.worstRank; it
      // starts at 1 so that a board whose teams never drop below first place gives 1.
      worst = std::max(worst, rank);
      ASSERT_EQ(rank,
                rankFromScratch(contest, team.team, minute, minute == history.endMinute, onBoard))
          << "team " << team.team << " minute " << minute;
    }
  }
  EXPECT_EQ(history.worstRank, worst);
}

TEST(RankHistory, RandomContestsRankAsStandingsMadeFromScratch) {
  // A fixed seed makes each of the 150 rounds repeat exactly.
  std::mt19937 random(7);
  for (int round = 0; round < 150; ++round) {
    const int32_t teams = 1 + static_cast<int32_t>(random() % 12);
    const int32_t problems = 1 + static_cast<int32_t>(random() % 5);
    const int32_t length = 10 + static_cast<int32_t>(random() % 50);
    std::vector<std::string> names;
    // From ten teams on, the names repeat (t % 9), so teams cannot be told apart by name.
    for (int32_t t = 0; t < teams; ++t) names.push_back("team " + std::to_string(t % 9));
    std::vector<TestRun> runs;
    const int32_t count = static_cast<int32_t>(random() % 80);
    int32_t time = 0;
    // "OK" appears twice, so two of the five picks are acceptances.
    const char* verdicts[] = {"OK", "WA", "TL", "CE", "OK"};
    for (int32_t r = 0; r < count; ++r) {
      // Mostly in time order, sometimes back in time or past the end.
      time = std::max(0, time + static_cast<int32_t>(random() % 200) - 40);
      // The spare values past the team count give some runs that belong to no team.
      const int32_t user = static_cast<int32_t>(random() % static_cast<uint32_t>(teams + 2));
      // `problem` can equal `problems`, one past the last problem.
      const int32_t problem = static_cast<int32_t>(random() % static_cast<uint32_t>(problems + 1));
      runs.push_back({time, user, problem, verdicts[random() % 5]});
    }
    Contest contest = makeContest(names, problems, runs, length * 60);
    // Two teams answering to one user id.
    if (teams > 2 && round % 3 == 0) contest.teams[2].userId = contest.teams[1].userId;
    // `top` runs from 1 to 6 and can exceed the number of teams.
    const size_t top = 1 + random() % 6;
    SCOPED_TRACE("round " + std::to_string(round));
    expectAsFromScratch(contest, computeRankHistory(contest, rulesFor(contest), top), top);
    // A group's board: its teams followed and ranked among themselves, as the engine ranks
    // the board of those teams alone.
    std::vector<uint8_t> onBoard(contest.teams.size());
    // Each team is marked on or off at random; no team at all may be marked.
    for (uint8_t& mark : onBoard) mark = random() % 2 == 0 ? 1 : 0;
    SCOPED_TRACE("a group's board");
    expectAsFromScratch(contest,
                        computeRankHistory(contest, rulesFor(contest), top, 1000, {}, &onBoard),
                        top, &onBoard);
  }
}

TEST(RankHistory, StepsAtTheMinutesRanksChange) {
  const Contest contest = makeContest({"A", "B", "C"}, 2,
                                      {{5 * 60, 2, 0, "OK"},
                                       {10 * 60 + 30, 1, 0, "OK"},
                                       {20 * 60, 1, 1, "OK"},
                                       {30 * 60, 3, 0, "WA"}},
                                      60 * 60);
  const RankHistory history = computeRankHistory(contest, rulesFor(contest), 10);
  // The contest's 3600 seconds give endMinute 60.
  EXPECT_EQ(history.endMinute, 60);
  EXPECT_EQ(history.minutesPerStep, 1);
  ASSERT_EQ(history.teams.size(), 3u);
  // A: behind B at minute 5, level on one problem behind B's penalty at 10, first at 20.
  EXPECT_EQ(history.teams[0].team, 0u);
  EXPECT_EQ(history.teams[0].steps, (std::vector<RankStep>{{0, 1}, {5, 2}, {20, 1}}));
  // B leads alone until A's second acceptance at minute 20.
  EXPECT_EQ(history.teams[1].steps, (std::vector<RankStep>{{0, 1}, {20, 2}}));
  // C drops to 2 at minute 5 and to 3 at minute 10, because A's run at 10:30 counts in minute 10;
  // C's rejection at minute 30 changes nothing.
  EXPECT_EQ(history.teams[2].steps, (std::vector<RankStep>{{0, 1}, {5, 2}, {10, 3}}));
  EXPECT_EQ(history.worstRank, 3);
}

TEST(RankHistory, RunsOutOfTimeOrderCountFromTheLatestBefore) {
  // B's acceptance at minute 2 stands after A's at minute 9 in the file: it counts from 9.
  const Contest contest =
      makeContest({"A", "B"}, 1, {{9 * 60, 1, 0, "WA"}, {2 * 60, 2, 0, "OK"}}, 600);
  const RankHistory history = computeRankHistory(contest, rulesFor(contest), 2);
  // teams[1] is A, since B leads at the end. A ties first until minute 9, when B's acceptance
  // first counts.
  EXPECT_EQ(history.teams[1].steps, (std::vector<RankStep>{{0, 1}, {9, 2}}));
}

TEST(RankHistory, RunsPastTheEndShowAtTheEnd) {
  // The acceptance at minute 900 is far past the 10-minute contest.
  const Contest contest = makeContest({"A", "B"}, 1, {{900 * 60, 2, 0, "OK"}}, 600);
  const RankHistory history = computeRankHistory(contest, rulesFor(contest), 2);
  EXPECT_EQ(history.endMinute, 10);
  // A late run shows only at endMinute, which stays at the contest's length.
  EXPECT_EQ(history.teams[1].steps, (std::vector<RankStep>{{0, 1}, {10, 2}}));
}

TEST(RankHistory, AContestWithoutALengthSpansItsRuns) {
  const Contest contest = makeContest({"A", "B"}, 1, {{42 * 60, 2, 0, "OK"}}, 0);
  // With no length, endMinute is the minute of the latest run, 42.
  EXPECT_EQ(computeRankHistory(contest, rulesFor(contest), 2).endMinute, 42);
  const Contest empty = makeContest({"A"}, 1, {}, 0);
  // An empty contest still spans one minute.
  EXPECT_EQ(computeRankHistory(empty, rulesFor(empty), 2).endMinute, 1);
}

TEST(RankHistory, LongContestsCountInCoarserSteps) {
  const Contest contest = makeContest({"A", "B"}, 1, {{2999 * 60, 2, 0, "OK"}}, 5000 * 60);
  // A 5000-minute contest allowed at most 1000 steps gets 5 minutes per step.
  const RankHistory history = computeRankHistory(contest, rulesFor(contest), 2, 1000);
  EXPECT_EQ(history.minutesPerStep, 5);
  // The acceptance at minute 2999 shows at 2995, the start of the 5-minute step that holds it.
  EXPECT_EQ(history.teams[1].steps, (std::vector<RankStep>{{0, 1}, {2995, 2}}));
}

TEST(RankHistory, ChangesWithinAMinuteShowOnlyWhereTheyEnd) {
  // Within minute 5 B passes A and A passes B back.
  const Contest contest = makeContest(
      {"A", "B"}, 2,
      {{60, 1, 0, "OK"}, {5 * 60, 2, 0, "OK"}, {5 * 60 + 1, 2, 1, "OK"}, {5 * 60 + 2, 1, 1, "OK"}},
      600);
  const RankHistory history = computeRankHistory(contest, rulesFor(contest), 2);
  EXPECT_EQ(history.teams[0].team, 0u);
  // A ends ahead on two problems, 1 + 5 = 6 minutes of penalty against B's 5 + 5 = 10, so A's rank
  // in whole minutes never changes.
  EXPECT_EQ(history.teams[0].steps, (std::vector<RankStep>{{0, 1}}));
  // B drops at minute 1, when A solves; inside minute 5 the two swap and swap back, so that minute
  // adds no step.
  EXPECT_EQ(history.teams[1].steps, (std::vector<RankStep>{{0, 1}, {1, 2}}));
}

TEST(RankHistory, NoTeamsOrNoProblems) {
  const Contest none = makeContest({}, 3, {{60, 1, 0, "OK"}});
  // Without teams nothing is followed.
  EXPECT_TRUE(computeRankHistory(none, rulesFor(none), 10).teams.empty());
  const Contest noProblems = makeContest({"A", "B"}, 0, {{60, 1, 0, "OK"}});
  const RankHistory history = computeRankHistory(noProblems, rulesFor(noProblems), 10);
  ASSERT_EQ(history.teams.size(), 2u);
  // Without problems every team ties first for the whole contest.
  EXPECT_EQ(history.teams[0].steps, (std::vector<RankStep>{{0, 1}}));
}

}  // namespace
