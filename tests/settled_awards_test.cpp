/*
 * Checks settledAwards, which lists the awards that no pending run and no later run can still
 * change: medals, winners, first solves and group champions. contestOf turns a Case into a
 * Contest, gives it a feed's rules and end state when asked, and attaches the named groups.
 * awardsOf replays that contest to the case's cursor and passes the standings, the rank range each
 * team can still reach and the pending runs to settledAwards. It then turns each award into a
 * "TITLE: TEAM" string, so one comparison checks both the set and the order. A second test covers
 * contestOverAt, the rule for when a run log or a feed counts as ended.
 */
#include "standings/settled_awards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_builder.h"
#include "feed_verdicts.h"

namespace {

// A group a contest names, and the teams (by user id) in it.
struct GroupSpec {
  std::string name;
  // A hidden group names no champion, even when one of its teams has a solve.
  bool hidden;
  std::vector<int32_t> users;
};

// One row of the table: the contest to build, how far to replay it, and the awards expected at
// that point.
struct Case {
  std::string what;
  bool feed;         // a feed's rules; verdict "?" is a submission without a judgement
  bool ended;        // a feed's state says the contest ended
  std::vector<TeamSpec> teams;
  int32_t problems;
  std::vector<RunSpec> runs;
  int32_t cursor;    // the runs applied
  // Counts of gold, silver, bronze and extra bronze medals. The cases show extra bronze going to
  // the ranks just below the bronze ones.
  Medals medals;
  std::vector<GroupSpec> groups;
  std::vector<std::string> awards;  // "TITLE: TEAM", in the order given
};

Contest contestOf(const Case& c) {
  // The feed flags are set after scoreAsFeed, which gives the contest a feed's scoring, so they
  // describe the state the award rules read.
  Contest contest = buildContest(c.teams, c.problems, c.runs, 18000, "Cup");
  if (c.feed) {
    scoreAsFeed(contest);
    contest.progress.known = true;
    contest.progress.ended = c.ended;
  }
  // Gives every team its own list of group indexes. A team in no group keeps an empty list.
  contest.teamGroups.resize(contest.teams.size());
  for (const GroupSpec& group : c.groups) {
    // The new group's position, taken before push_back, is the index each member team records.
    const auto index = static_cast<uint32_t>(contest.groups.size());
    contest.groups.push_back(TeamGroup{group.name, group.name, group.hidden});
    for (const int32_t user : group.users) {
      // Every team with the user id joins the group. An id with no team adds nobody, which is how
      // the "Empty" group stays empty.
      for (uint32_t team = 0; team < contest.teams.size(); ++team) {
        if (contest.teams[team].userId == user) contest.teamGroups[team].push_back(index);
      }
    }
  }
  return contest;
}

std::vector<std::string> awardsOf(const Case& c) {
  // Titles and team names are read from replayed.contest, the contest the engine works on.
  ReplayedContest replayed(contestOf(c));
  StandingsEngine& engine = replayed.engine;
  // The cases pass INT32_MAX to reach the end of the runs. A smaller cursor leaves later runs
  // unapplied.
  const Standings& standings = engine.at(c.cursor);
  // The best and worst rank each team can still end on. A medal counts as settled only when both
  // ends of the range give the same medal.
  const std::vector<RankRange> ranks = engine.possibleRanks();
  // Only submissions without a judgement among the applied runs are pending. The case "a
  // submission not applied yet does not count" relies on this.
  const PendingRuns pending = pendingRunsOf(engine.index(), standings);
  std::vector<std::string> named;
  for (const Award& award : settledAwards(replayed.contest, standings, ranks, pending,
                                          engine.rules(), c.medals)) {
    // Titles come from awardTitle. The expected lists show each team's medal followed by its
    // winner award in board order, then first solves by problem, then group champions in group
    // order.
    named.push_back(awardTitle(replayed.contest, award) + ": " +
                    replayed.contest.teams[award.team].name);
  }
  return named;
}

// RunSpec values below are {seconds, verdict, user id, problem}. User ids 1 to 4 are Alpha, Beta,
// Gamma and Delta.
const std::vector<TeamSpec> kFour = {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}, {4, "Delta"}};

// Feed case, traced with minutes rounded down. Beta has A at minute 11 and B at 15, total 26.
// Alpha has 10 and 16, also 26. Beta's earlier last acceptance puts it first. Gamma's A is at 13,
// and its pending B at 300 s (minute 5) could give it 2 solves and 18 minutes. So Beta can end 1st
// or 2nd, and two golds settle its medal.
TEST(SettledAwards, EachAwardsRule) {
  // First case, traced. Alpha solves A at 600 s (minute 10) and B at 1000 s. Beta solves A at 700
  // s, rounded up to minute 12. Gamma's B at 900 s is minute 15, plus 20 for the WA, giving 35. So
  // the medals go Alpha, Beta, Gamma. Delta has no solve, so it gets no medal.
  const Case cases[] = {
      {"a run log at its end: medals by rank to teams with a solve, the winner, first solves",
       false, false, kFour, 2,
       {{600, "OK", 1, 0}, {700, "OK", 2, 0}, {800, "WA", 3, 1}, {900, "OK", 3, 1},
        {1000, "OK", 1, 1}, {1200, "WA", 4, 0}},
       INT32_MAX, {1, 1, 1, 0}, {},
       {"Gold medal: Alpha", "Winner: Alpha", "Silver medal: Beta", "Bronze medal: Gamma",
        "First to solve A: Alpha", "First to solve B: Gamma"}},
      {"extra bronze medals go on below the bronze ones", false, false, kFour, 1,
       {{600, "OK", 1, 0}, {700, "OK", 2, 0}, {800, "OK", 3, 0}, {900, "OK", 4, 0}},
       INT32_MAX, {1, 1, 1, 1}, {},
       {"Gold medal: Alpha", "Winner: Alpha", "Silver medal: Beta", "Bronze medal: Gamma",
        "Bronze medal: Delta", "First to solve A: Alpha"}},
      {"teams that share rank 1 are both winners", false, false, kFour, 1,
       {{600, "OK", 1, 0}, {600, "OK", 2, 0}, {900, "OK", 3, 0}},
       INT32_MAX, {1, 1, 1, 0}, {},
       {"Gold medal: Alpha", "Winner: Alpha", "Gold medal: Beta", "Winner: Beta",
        "Bronze medal: Gamma", "First to solve A: Alpha"}},
      {"before the end no medal is settled, only first solves", false, false, kFour, 2,
       {{600, "OK", 1, 0}, {700, "OK", 2, 0}, {900, "OK", 3, 1}},
       2, {1, 1, 1, 0}, {},
       {"First to solve A: Alpha"}},
      {"a feed whose state does not say it ended settles no medal", true, false, kFour, 1,
       {{600, "AC", 1, 0}, {700, "AC", 2, 0}},
       INT32_MAX, {1, 1, 1, 0}, {},
       {"First to solve A: Alpha"}},
      // Gamma's pending B, before everything else, could take it from rank 3 to rank 1: Beta
      // may end 1st or 2nd, Alpha 2nd or 3rd.
      {"a medal settled when best and worst rank give the same one", true, true, kFour, 2,
       {{300, "?", 3, 1}, {600, "AC", 1, 0}, {700, "AC", 2, 0}, {800, "AC", 3, 0},
        {900, "AC", 2, 1}, {1000, "AC", 1, 1}},
       INT32_MAX, {2, 1, 1, 0}, {},
       {"Gold medal: Beta", "First to solve A: Alpha"}},
      {"and not when they give two", true, true, kFour, 2,
       {{300, "?", 3, 1}, {600, "AC", 1, 0}, {700, "AC", 2, 0}, {800, "AC", 3, 0},
        {900, "AC", 2, 1}, {1000, "AC", 1, 1}},
       INT32_MAX, {1, 2, 1, 0}, {},
       {"Silver medal: Alpha", "First to solve A: Alpha"}},
      {"a team with nothing solved and a pending cell wins nothing yet", true, true, kFour, 1,
       {{600, "AC", 1, 0}, {14000, "?", 4, 0}},
       INT32_MAX, {4, 4, 4, 0}, {},
       {"Gold medal: Alpha", "Winner: Alpha", "First to solve A: Alpha"}},
      {"a first solve with an earlier submission without a judgement is not settled", true, true,
       kFour, 1,
       {{500, "?", 2, 0}, {600, "AC", 1, 0}},
       INT32_MAX, {0, 0, 0, 0}, {},
       {}},
      // Beta could tie Alpha, which is then a winner either way.
      {"nor with one at the same second earlier among the runs", true, true, kFour, 1,
       {{600, "?", 2, 0}, {600, "AC", 1, 0}},
       INT32_MAX, {0, 0, 0, 0}, {},
       {"Winner: Alpha"}},
      {"a submission without a judgement after the first solve does not hold it back", true,
       true, kFour, 1,
       {{600, "AC", 1, 0}, {600, "?", 2, 0}, {700, "?", 3, 0}},
       INT32_MAX, {0, 0, 0, 0}, {},
       {"Winner: Alpha", "First to solve A: Alpha"}},
      {"a solved cell's earlier submission without a judgement holds the first solve back too",
       true, true, kFour, 1,
       {{500, "?", 1, 0}, {550, "AC", 2, 0}, {600, "AC", 1, 0}},
       INT32_MAX, {0, 0, 0, 0}, {},
       {"Winner: Beta"}},
      {"a submission not applied yet does not count", true, false, kFour, 1,
       {{600, "AC", 1, 0}, {500, "?", 2, 0}},
       1, {0, 0, 0, 0}, {},
       {"First to solve A: Alpha"}},
      {"group winners: the best of each group with a solve; hidden, empty and solveless groups "
       "give none",
       false, false, kFour, 1,
       {{600, "OK", 1, 0}, {700, "OK", 2, 0}, {800, "OK", 3, 0}},
       INT32_MAX, {0, 0, 0, 0},
       {{"North", false, {2, 3}},
        {"Staff", true, {1}},
        {"Empty", false, {}},
        {"South", false, {4}},
        {"Everyone", false, {1, 2, 3, 4}}},
       {"Winner: Alpha", "First to solve A: Alpha", "North champion: Beta",
        "Everyone champion: Alpha"}},
      {"a group's tied leaders are both its winners, in board order", true, true, kFour, 1,
       {{600, "AC", 3, 0}, {600, "AC", 2, 0}, {900, "AC", 1, 0}},
       INT32_MAX, {0, 0, 0, 0},
       {{"North", false, {1, 2, 3}}},
       {"Winner: Beta", "Winner: Gamma", "First to solve A: Gamma", "North champion: Beta",
        "North champion: Gamma"}},
      {"a group winner not settled while another of its teams can still reach it, or while it "
       "has a pending cell itself",
       true, true,
       kFour, 2,
       {{300, "?", 3, 1}, {600, "AC", 1, 0}, {700, "AC", 2, 0}, {800, "AC", 3, 0},
        {900, "AC", 4, 0}, {1000, "AC", 2, 1}, {14100, "?", 1, 1}},
       INT32_MAX, {0, 0, 0, 0},
       {{"North", false, {2, 3}}, {"South", false, {1, 4}}},
       {"First to solve A: Alpha"}},
      {"nor while a tied leader has a pending cell; one that cannot reach it does not matter",
       true, true, kFour, 2,
       {{600, "AC", 1, 0}, {600, "AC", 2, 0}, {700, "WA", 3, 0}, {14000, "?", 1, 1},
        {14100, "?", 3, 0}, {14200, "?", 4, 1}},
       INT32_MAX, {0, 0, 0, 0},
       {{"North", false, {1, 2}}, {"South", false, {2, 3, 4}}},
       {"Winner: Alpha", "First to solve A: Alpha", "South champion: Beta"}},
      {"no group winner before the end", false, false, kFour, 1,
       {{600, "OK", 1, 0}, {700, "OK", 2, 0}},
       1, {0, 0, 0, 0},
       {{"North", false, {1, 2}}},
       {"First to solve A: Alpha"}},
  };
  // The case's description is printed with any mismatch, so the failing row can be found.
  for (const Case& c : cases) {
    EXPECT_EQ(awardsOf(c), c.awards) << c.what;
  }
}

// A run log is over once the cursor reaches its run count, here 2. A feed ignores the cursor and
// is over only when its progress says ended or finalized.
TEST(SettledAwards, TheContestsEnd) {
  Contest contest = buildContest(kFour, 1, {{600, "OK", 1, 0}, {700, "OK", 2, 0}});
  Standings standings;
  standings.cursor = 2;
  EXPECT_TRUE(contestOverAt(contest, standings));
  standings.cursor = 1;
  EXPECT_FALSE(contestOverAt(contest, standings));
  standings.cursor = 2;
  // With the feed format and a known progress that says neither ended nor finalized, a cursor at
  // the last run is not enough.
  contest.format = ContestFormat::kFeed;
  contest.progress.known = true;
  EXPECT_FALSE(contestOverAt(contest, standings));
  contest.progress.ended = true;
  EXPECT_TRUE(contestOverAt(contest, standings));
  contest.progress.ended = false;
  contest.progress.finalized = true;
  EXPECT_TRUE(contestOverAt(contest, standings));
}

}  // namespace
