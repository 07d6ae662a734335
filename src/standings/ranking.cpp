#include "standings/ranking.h"

#include <algorithm>
#include <cstring>

namespace {

bool nameBefore(const std::string& a, const std::string& b) {
  // memcmp compares unsigned bytes, which is the order wanted here whatever the sign of char.
  size_t common = std::min(a.size(), b.size());
  int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  return order != 0 ? order < 0 : a.size() < b.size();
}

}  // namespace

bool teamPrecedes(const Team& a, const Team& b) {
  if (a.solvedCount != b.solvedCount) return a.solvedCount > b.solvedCount;
  if (a.penalty != b.penalty) return a.penalty < b.penalty;
  return nameBefore(a.name, b.name);
}

void sortTeams(ContestState& state) {
  std::sort(state.teams.begin(), state.teams.end(), teamPrecedes);
}

int32_t competitionRank(const std::vector<Team>& sorted, size_t row, int32_t rankAbove) {
  if (row == 0) return 1;
  const Team& above = sorted[row - 1];
  const Team& team = sorted[row];
  if (team.solvedCount != above.solvedCount || team.penalty != above.penalty) {
    return static_cast<int32_t>(row + 1);
  }
  return rankAbove;
}
