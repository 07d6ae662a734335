/*
 * Tests awardDifferences, which compares a contest feed's awards, keyed by ids such as
 * "gold-medal" or "first-to-solve-" plus a problem id, with a fixed ceremony list and gives one
 * line for each award they disagree on. checkedContest builds the same four-team board for every
 * case, and only the feed's awards change. The expected lines name the feed's teams and the
 * ceremony's, list teams in board order and show a name's newline escaped.
 */
#include "app/award_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_builder.h"

namespace {

using K = AwardKind;

// Alpha, Beta, Gamma and Delta in that order on the board; problems with the ids "p-a",
// "p-b" and "p-c".
Contest checkedContest(std::vector<ContestAward> awards) {
  // Each team solves problem A, ten minutes apart, so the board runs Alpha, Beta, Gamma, Delta.
  // Delta's name holds a newline, which the expected texts show as "\\n".
  Contest contest = buildContest(
      {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}, {4, "Del\nta"}}, 3,
      {{600, "OK", 1, 0}, {1200, "OK", 2, 0}, {1800, "OK", 3, 0}, {2400, "OK", 4, 0}});
  // The feed names first solves by these ids, while the expected lines name problems by letter, as
  // in "first to solve A".
  contest.problemIds = {"p-a", "p-b", "p-c"};
  contest.awards = std::move(awards);
  return contest;
}

TEST(AwardCheck, EachDifferenceNamesBoth) {
  // The ceremony: gold Alpha and Beta, silver Gamma, the winner Alpha, first to solve A
  // Alpha and B Beta.
  const std::vector<Award> ceremony = {{K::kSilver, 2},          {K::kGold, 1},
                                       {K::kGold, 0},            {K::kWinner, 0},
                                       {K::kFirstToSolve, 0, 0}, {K::kFirstToSolve, 1, 1}};
  struct Case {
    const char* what;
    std::vector<ContestAward> awards;
    std::vector<std::string> differences;
  };
  const Case cases[] = {
      {"the same awards, in another order: nothing to tell; a problem solved by nobody may have "
       "no award or one without teams",
       {{"winner", "", {0}},
        {"gold-medal", "", {1, 0}},
        {"silver-medal", "", {2}},
        {"bronze-medal", "", {}},
        {"first-to-solve-p-b", "", {1}},
        {"first-to-solve-p-a", "", {0}},
        {"first-to-solve-p-c", "", {}}},
       {}},
      {"a first solve given to another team, and one the feed gives where the ceremony has "
       "none; problems by their ids",
       {{"first-to-solve-p-a", "", {3}}, {"first-to-solve-p-c", "", {2}}},
       {"first to solve A: the feed says Del\\nta, the ceremony Alpha",
        "first to solve B: the feed says nobody, the ceremony Beta",
        "first to solve C: the feed says Gamma, the ceremony nobody"}},
      {"medals: each kind the feed gives or not, once it gives any; the lists in board order",
       {{"gold-medal", "", {2, 1, 0}}, {"bronze-medal", "", {3}}},
       {"gold medal: the feed says Alpha, Beta and Gamma, the ceremony Alpha and Beta",
        "silver medal: the feed says nobody, the ceremony Gamma",
        "bronze medal: the feed says Del\\nta, the ceremony nobody"}},
      {"the winner", {{"winner", "", {1}}}, {"winner: the feed says Beta, the ceremony Alpha"}},
      {"awards of other kinds are not compared",
       {{"honorable-mention", "", {3}}, {"group-winner-europe", "", {2}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Contest contest = checkedContest(c.awards);
    // Cursor 4 is past all four runs, so every solve is on the board.
    EXPECT_EQ(awardDifferences(contest, standingsAt(contest, 4), ceremony), c.differences);
  }
}

}  // namespace
