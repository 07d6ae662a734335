// What a ceremony awards, as rules that read the board: medals and the winner by rank, the
// first team to solve each problem, and the best team of each group. Each award is named
// once it is settled, so that none is ever taken back.
#ifndef STANDINGS_STANDINGS_AWARDS_H_
#define STANDINGS_STANDINGS_AWARDS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "contest/contest.h"

// How many teams get each medal, by rank: 1..gold, then up to gold + silver, then up to
// gold + silver + bronze + extraBronze (the extra bronze medals some contests give). Rank 1
// is also the winner.
struct Medals {
  int32_t gold = 4;
  int32_t silver = 4;
  int32_t bronze = 4;
  int32_t extraBronze = 0;
};

enum class Medal { kNone, kBronze, kSilver, kGold };
Medal medalForRank(int32_t rank, const Medals& medals);

enum class AwardKind : uint8_t { kBronze, kSilver, kGold, kWinner, kFirstToSolve, kGroupWinner };

struct Award {
  AwardKind kind = AwardKind::kWinner;
  uint32_t team = 0;     // index into Contest::teams
  int32_t problem = -1;  // a first to solve's problem
  int32_t group = -1;    // a group winner's group, index into Contest::groups
};

// Whether two awards are the same award to the same team.
bool sameAward(const Award& a, const Award& b);

// The award in words, without the team: "Gold medal", "First to solve C", "North America
// champion" (the group's name as the contest gives it).
std::string awardTitle(const Contest& contest, const Award& award);

// The groups that give a winner: not hidden, with teams.
std::vector<uint32_t> awardingGroups(const Contest& contest);

#endif  // STANDINGS_STANDINGS_AWARDS_H_
