#include "standings/team_index.h"

#include <algorithm>

namespace {

// A table up to this many entries per team (plus a little) is worth its memory.
constexpr int64_t kDenseSlack = 4;
constexpr int64_t kDenseExtra = 1024;

}  // namespace

void TeamIndex::rebuild(const TeamList& teams, const BulkVector<uint32_t>& order) {
  byId_.clear();
  sorted_.clear();
  if (teams.empty()) return;
  auto [lowest, highest] = std::minmax_element(
      teams.begin(), teams.end(), [](const Team& a, const Team& b) { return a.userId < b.userId; });
  const int64_t span = int64_t{highest->userId} - lowest->userId + 1;
  if (span <= kDenseSlack * static_cast<int64_t>(teams.size()) + kDenseExtra) {
    smallestId_ = lowest->userId;
    byId_.assign(static_cast<size_t>(span), -1);
    // Backwards, so that the first team with an id is the one left in the table.
    for (size_t i = order.size(); i-- > 0;) {
      const uint32_t team = order[i];
      byId_[static_cast<size_t>(int64_t{teams[team].userId} - smallestId_)] =
          static_cast<int32_t>(team);
    }
    return;
  }
  sorted_.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const uint32_t team = order[i];
    sorted_.push_back({teams[team].userId, static_cast<uint32_t>(i), static_cast<int32_t>(team)});
  }
  std::sort(sorted_.begin(), sorted_.end());
}

int32_t TeamIndex::findSparse(int32_t userId) const {
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), Sparse{userId, 0, 0});
  return it != sorted_.end() && it->userId == userId ? it->team : -1;
}
