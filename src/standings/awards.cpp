/*
 * Turns a rank into a medal by cumulative counts, an award into its title, and a contest into the
 * groups that give a champion.
 */
#include "standings/awards.h"

Medal medalForRank(int32_t rank, const Medals& medals) {
  const int64_t gold = medals.gold;
  // The bounds are summed in 64 bits so that large counts cannot overflow. With the defaults 4, 4,
  // 4 and 0, ranks 1 to 4 get gold, 5 to 8 silver, 9 to 12 bronze, and 13 on get none.
  const int64_t silver = gold + medals.silver;
  const int64_t bronze = silver + medals.bronze + medals.extraBronze;
  if (rank < 1) return Medal::kNone;
  if (rank <= gold) return Medal::kGold;
  if (rank <= silver) return Medal::kSilver;
  if (rank <= bronze) return Medal::kBronze;
  return Medal::kNone;
}

bool sameAward(const Award& a, const Award& b) {
  return a.kind == b.kind && a.team == b.team && a.problem == b.problem && a.group == b.group;
}

std::string awardTitle(const Contest& contest, const Award& award) {
  switch (award.kind) {
    case AwardKind::kBronze:
      return "Bronze medal";
    case AwardKind::kSilver:
      return "Silver medal";
    case AwardKind::kGold:
      return "Gold medal";
    case AwardKind::kWinner:
      return "Winner";
    case AwardKind::kFirstToSolve:
      return "First to solve " + problemLabel(contest, award.problem);
    case AwardKind::kGroupWinner:
      // A group index outside the contest's groups falls back to the generic title.
      if (award.group >= 0 && static_cast<size_t>(award.group) < contest.groups.size()) {
        return contest.groups[static_cast<size_t>(award.group)].name + " champion";
      }
      return "Group champion";
  }
  return std::string();
}

std::vector<uint32_t> awardingGroups(const Contest& contest) {
  std::vector<uint32_t> teams(contest.groups.size(), 0);
  for (uint32_t team = 0; team < contest.teams.size(); ++team) {
    for (const uint32_t group : contest.groupsOf(team)) {
      // Group indexes past the contest's groups are ignored rather than counted.
      if (group < teams.size()) ++teams[group];
    }
  }
  std::vector<uint32_t> groups;
  for (uint32_t g = 0; g < contest.groups.size(); ++g) {
    if (!contest.groups[g].hidden && teams[g] != 0) groups.push_back(g);
  }
  return groups;
}
