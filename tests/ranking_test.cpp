#include "standings/ranking.h"

#include <gtest/gtest.h>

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
      {team("\xc3\xa9", 0, 0), team("\xff", 0, 0)},
      {team("x", 1, -5), team("x", 1, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(teamPrecedes(c.first, c.second)) << c.first.name << " / " << c.second.name;
    EXPECT_FALSE(teamPrecedes(c.second, c.first)) << c.first.name << " / " << c.second.name;
  }
  EXPECT_FALSE(teamPrecedes(team("same", 1, 1), team("same", 1, 1)));
}

TEST(SortTeams, ListsTeamsInRankingOrder) {
  auto state = buildContest({{1, "b"}, {2, "a"}, {3, "c"}, {4, "B"}}, 0, {});
  state->teams[2].solvedCount = 1;
  sortTeams(*state);
  std::vector<std::string> names;
  for (const Team& t : state->teams) names.push_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"c", "B", "a", "b"}));
}

TEST(CompetitionRank, TiedTeamsShareTheRankOfTheFirst) {
  const std::vector<Team> sorted = {team("a", 3, 100), team("b", 3, 100), team("c", 3, 120),
                                    team("d", 2, 40),  team("e", 2, 40),  team("f", 0, 0)};
  const int32_t expected[] = {1, 1, 3, 4, 4, 6};
  int32_t rank = 0;
  for (size_t row = 0; row < sorted.size(); ++row) {
    rank = competitionRank(sorted, row, rank);
    EXPECT_EQ(rank, expected[row]) << row;
  }
}

}  // namespace
