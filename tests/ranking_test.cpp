#include "standings/ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "contest_builder.h"

namespace {

Team team(std::string name, int32_t solvedCount, int32_t penalty) {
  Team t;
  t.name = std::move(name);
  t.solvedCount = solvedCount;
  t.penalty = penalty;
  return t;
}

TEST(TeamPrecedes, OrdersBySolvedThenPenaltyThenName) {
  struct Case {
    Team first, second;  // first must precede second, and not the other way round
  };
  const Case cases[] = {
      {team("z", 3, 500), team("a", 2, 10)},
      {team("z", 2, 10), team("a", 2, 11)},
      {team("a", 2, 10), team("b", 2, 10)},
      {team("Alfa", 0, 0), team("Alfa team", 0, 0)},  // a proper prefix comes first
      {team("Zulu", 0, 0), team("alfa", 0, 0)},       // upper case before lower case
      {team("a~", 0, 0), team("a\x80", 0, 0)},        // bytes from 128 after ASCII
      {team("~", 0, 0), team("\x80", 0, 0)},          // in the first byte too
      {team("\xc3\xa9", 0, 0), team("\xff", 0, 0)},
      {team("x", 1, -5), team("x", 1, 0)},
      // Names compared eight bytes at a time, then the rest: an end within the first eight,
      // a zero byte where the other name has ended, a difference past the eighth byte.
      {team("ab", 0, 0), team(std::string("ab\0", 3), 0, 0)},
      {team(std::string("ab\0", 3), 0, 0), team(std::string("ab\0\0", 4), 0, 0)},
      {team(std::string("ab\0z", 4), 0, 0), team("ab\x01", 0, 0)},
      {team("University A", 0, 0), team("University B", 0, 0)},
      {team("Universit", 0, 0), team("University", 0, 0)},
      {team("12345678", 0, 0), team("12345678\x80", 0, 0)},
      {team("", 0, 0), team(std::string(1, '\0'), 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(teamPrecedes(c.first, c.second)) << c.first.name << " / " << c.second.name;
    EXPECT_FALSE(teamPrecedes(c.second, c.first)) << c.first.name << " / " << c.second.name;
    EXPECT_FALSE(teamPrecedes(c.first, c.first)) << c.first.name;
  }
  EXPECT_FALSE(teamPrecedes(team("same", 1, 1), team("same", 1, 1)));
}

TEST(SortTeams, ListsTeamsInRankingOrder) {
  auto state = buildContest({{1, "b"}, {2, "a"}, {3, "c"}, {4, "B"}}, 0, {});
  state->teams[2].solvedCount = 1;
  sortTeams(*state);
  std::vector<std::string> names;
  for (const Team& t : state->teams) names.emplace_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"c", "B", "a", "b"}));
}

// A redraw after a step meets teams nearly in order and may take a shortcut to sort them;
// whatever way it takes, the order must be the one std::sort gives, with each team's record
// (user id, cells) moved whole. Names from a small set give full ties on some rounds.
TEST(SortTeams, ResortingAfterSmallChangesGivesWhatAFullSortGives) {
  std::mt19937 random(2024);
  for (int round = 0; round < 60; ++round) {
    const bool fullTies = round % 3 == 0;
    std::vector<TeamSpec> roster;
    for (int32_t id = 1; id <= 200; ++id) {
      roster.push_back({id, fullTies ? std::string(1, static_cast<char>('a' + random() % 4))
                                     : "team " + std::to_string(random() % 100000)});
    }
    auto state = buildContest(roster, 1, {});
    for (Team& t : state->teams) {
      t.solvedCount = static_cast<int32_t>(random() % 4);
      t.penalty = static_cast<int32_t>(random() % 50);
      t.acceptMinute[0] = t.userId;  // travels with the record
    }
    for (int step = 0; step < 8; ++step) {
      TeamList expected = state->teams;
      std::sort(expected.begin(), expected.end(), teamPrecedes);
      sortTeams(*state);
      ASSERT_EQ(state->teams.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        const Team& got = state->teams[i];
        ASSERT_EQ(got.name, expected[i].name) << "round " << round << " row " << i;
        ASSERT_EQ(got.userId, expected[i].userId) << "round " << round << " row " << i;
        ASSERT_EQ(got.solvedCount, expected[i].solvedCount);
        ASSERT_EQ(got.penalty, expected[i].penalty);
        ASSERT_EQ(got.acceptMinute, expected[i].acceptMinute);
      }
      // One team's totals change, as one step changes them.
      Team& changed = state->teams[random() % state->teams.size()];
      changed.solvedCount = static_cast<int32_t>(random() % 4);
      changed.penalty = static_cast<int32_t>(random() % 50);
    }
  }
}

TEST(CompetitionRank, TiedTeamsShareTheRankOfTheFirst) {
  const TeamList sorted = {team("a", 3, 100), team("b", 3, 100), team("c", 3, 120),
                           team("d", 2, 40),  team("e", 2, 40),  team("f", 0, 0)};
  const int32_t expected[] = {1, 1, 3, 4, 4, 6};
  int32_t rank = 0;
  for (size_t row = 0; row < sorted.size(); ++row) {
    rank = competitionRank(sorted, row, rank);
    EXPECT_EQ(rank, expected[row]) << row;
  }
}

}  // namespace
