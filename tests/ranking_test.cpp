#include "standings/ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// A team as the order sees it: its name and totals.
struct Entry {
  std::string name;
  TeamTotals totals;
};

Entry entry(std::string name, int32_t solvedCount, int32_t penalty, int32_t lastAccept = -1) {
  return Entry{std::move(name), TeamTotals{solvedCount, penalty, lastAccept}};
}

bool precedes(const Entry& a, const Entry& b, const Rules& rules = Rules{}) {
  return teamPrecedes(a.totals, a.name, b.totals, b.name, rules);
}

Rules feedRules() {
  Rules rules;
  rules.acceptanceRoundsUp = false;
  rules.tieOnLastAcceptance = true;
  return rules;
}

TEST(TeamPrecedes, OrdersBySolvedThenPenaltyThenName) {
  struct Case {
    Entry first, second;  // first must precede second, and not the other way round
  };
  const Case cases[] = {
      {entry("z", 3, 500), entry("a", 2, 10)},
      {entry("z", 2, 10), entry("a", 2, 11)},
      {entry("a", 2, 10), entry("b", 2, 10)},
      {entry("Alfa", 0, 0), entry("Alfa team", 0, 0)},  // a proper prefix comes first
      {entry("Zulu", 0, 0), entry("alfa", 0, 0)},       // upper case before lower case
      {entry("a~", 0, 0), entry("a\x80", 0, 0)},        // bytes from 128 after ASCII
      {entry("~", 0, 0), entry("\x80", 0, 0)},          // in the first byte too
      {entry("\xc3\xa9", 0, 0), entry("\xff", 0, 0)},
      {entry("x", 1, -5), entry("x", 1, 0)},
      // Names compared eight bytes at a time, then the rest: an end within the first eight,
      // a zero byte where the other name has ended, a difference past the eighth byte.
      {entry("ab", 0, 0), entry(std::string("ab\0", 3), 0, 0)},
      {entry(std::string("ab\0", 3), 0, 0), entry(std::string("ab\0\0", 4), 0, 0)},
      {entry(std::string("ab\0z", 4), 0, 0), entry("ab\x01", 0, 0)},
      {entry("University A", 0, 0), entry("University B", 0, 0)},
      {entry("Universit", 0, 0), entry("University", 0, 0)},
      {entry("12345678", 0, 0), entry("12345678\x80", 0, 0)},
      {entry("", 0, 0), entry(std::string(1, '\0'), 0, 0)},
      // A run log's rules look at no last acceptance.
      {entry("a", 1, 10, 9), entry("b", 1, 10, 2)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(precedes(c.first, c.second)) << c.first.name << " / " << c.second.name;
    EXPECT_FALSE(precedes(c.second, c.first)) << c.first.name << " / " << c.second.name;
    EXPECT_FALSE(precedes(c.first, c.first)) << c.first.name;
  }
  EXPECT_FALSE(precedes(entry("same", 1, 1), entry("same", 1, 1)));
}

// A feed's rules: between solved count and penalty on one side and the name on the other,
// the earlier last acceptance.
TEST(TeamPrecedes, AFeedsRulesPutTheEarlierLastAcceptanceBeforeTheName) {
  struct Case {
    Entry first, second;
  };
  const Case cases[] = {
      {entry("z", 2, 50, 40), entry("a", 1, 10, 1)},
      {entry("z", 2, 10, 40), entry("a", 2, 11, 1)},
      {entry("z", 2, 50, 30), entry("a", 2, 50, 31)},
      {entry("a", 2, 50, 30), entry("b", 2, 50, 30)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(precedes(c.first, c.second, feedRules())) << c.first.name << " / " << c.second.name;
    EXPECT_FALSE(precedes(c.second, c.first, feedRules()))
        << c.first.name << " / " << c.second.name;
  }
}

// Ranks are shared on the totals alone, whatever the names.
TEST(SameRank, TotalsEqualOnWhatTheRulesCompare) {
  struct Case {
    TeamTotals a, b;
    bool runlog, feed;
  };
  const Case cases[] = {
      {{3, 100, 50}, {3, 100, 50}, true, true},   {{3, 100, 50}, {3, 100, 20}, true, false},
      {{3, 100, 50}, {3, 120, 50}, false, false}, {{3, 100, 50}, {2, 100, 50}, false, false},
      {{0, 0, -1}, {0, 0, -1}, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sameRank(c.a, c.b, Rules{}), c.runlog);
    EXPECT_EQ(sameRank(c.b, c.a, Rules{}), c.runlog);
    EXPECT_EQ(sameRank(c.a, c.b, feedRules()), c.feed);
    EXPECT_EQ(sameRank(c.b, c.a, feedRules()), c.feed);
  }
}

TeamOrder fileOrder(size_t teams) {
  TeamOrder order(teams);
  std::iota(order.begin(), order.end(), 0u);
  return order;
}

TEST(SortTeams, ListsTeamsInRankingOrder) {
  const TeamList teams = {{"b", 1}, {"a", 2}, {"c", 3}, {"B", 4}};
  BulkVector<TeamTotals> totals(teams.size());
  totals[2].solvedCount = 1;
  TeamOrder order = fileOrder(teams.size());
  sortTeams(order, teams, totals, Rules{});
  std::vector<std::string> names;
  for (uint32_t team : order) names.emplace_back(teams[team].name);
  EXPECT_EQ(names, (std::vector<std::string>{"c", "B", "a", "b"}));
}

// A redraw after a step meets teams nearly in order and may take a shortcut to sort them;
// whatever way it takes, the order must be the one std::sort gives from the same order.
// Names from a small set give full ties on some rounds; a feed's rules on others.
TEST(SortTeams, ResortingAfterSmallChangesGivesWhatAFullSortGives) {
  std::mt19937 random(2024);
  std::mt19937 lastAccepts(7);  // apart, so that `random` gives the rounds it always gave
  for (int round = 0; round < 60; ++round) {
    const bool fullTies = round % 3 == 0;
    const Rules rules = round % 4 == 1 ? feedRules() : Rules{};
    TeamList teams;
    for (int32_t id = 1; id <= 200; ++id) {
      teams.push_back({fullTies ? std::string(1, static_cast<char>('a' + random() % 4))
                                : "team " + std::to_string(random() % 100000),
                       id});
    }
    BulkVector<TeamTotals> totals(teams.size());
    for (TeamTotals& t : totals) {
      t.solvedCount = static_cast<int32_t>(random() % 4);
      t.penalty = static_cast<int32_t>(random() % 50);
      t.lastAccept = static_cast<int32_t>(lastAccepts() % 3);
    }
    TeamOrder order = fileOrder(teams.size());
    for (int step = 0; step < 8; ++step) {
      TeamOrder expected = order;
      std::sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
        return teamPrecedes(totals[a], teams[a].name, totals[b], teams[b].name, rules);
      });
      sortTeams(order, teams, totals, rules);
      ASSERT_EQ(order, expected) << "round " << round << ", step " << step;
      // One team's totals change, as one step changes them.
      TeamTotals& changed = totals[random() % totals.size()];
      changed.solvedCount = static_cast<int32_t>(random() % 4);
      changed.penalty = static_cast<int32_t>(random() % 50);
      changed.lastAccept = static_cast<int32_t>(lastAccepts() % 3);
    }
  }
}

}  // namespace
