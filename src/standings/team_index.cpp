#include "standings/team_index.h"

#include <algorithm>

#include "state/contest_state.h"

namespace {

// A table up to this many entries per team (plus a little) is worth its memory.
constexpr int64_t kDenseSlack = 4;
constexpr int64_t kDenseExtra = 1024;

}  // namespace

void TeamIndex::rebuild(const TeamList& teams) {
  byId_.clear();
  sorted_.clear();
  if (teams.empty()) return;
  auto [lowest, highest] = std::minmax_element(
      teams.begin(), teams.end(), [](const Team& a, const Team& b) { return a.userId < b.userId; });
  int64_t span = int64_t{highest->userId} - lowest->userId + 1;
  if (span <= kDenseSlack * static_cast<int64_t>(teams.size()) + kDenseExtra) {
    smallestId_ = lowest->userId;
    byId_.assign(static_cast<size_t>(span), -1);
    // Backwards, so that the first team with an id is the one left in the table.
    for (size_t i = teams.size(); i-- > 0;) {
      byId_[static_cast<size_t>(int64_t{teams[i].userId} - smallestId_)] = static_cast<int32_t>(i);
    }
    return;
  }
  sorted_.reserve(teams.size());
  for (size_t i = 0; i < teams.size(); ++i) {
    sorted_.emplace_back(teams[i].userId, static_cast<int32_t>(i));
  }
  // Sorting by (id, position) puts the first team of each id first among its equals.
  std::sort(sorted_.begin(), sorted_.end());
}

int32_t TeamIndex::findSparse(int32_t userId) const {
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(userId, INT32_MIN));
  return it != sorted_.end() && it->first == userId ? it->second : -1;
}
