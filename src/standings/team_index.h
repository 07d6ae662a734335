// Finds the first team with a given user id in the current order of the teams, in constant
// or logarithmic time instead of a scan of all teams for every run.
//
// User ids are usually dense, and then a table indexed by id is used; otherwise a sorted
// list of (id, position) pairs. Either way the position found is that of the FIRST team with
// the id, as a scan from the front would find it, so duplicate ids behave the same.
#ifndef STANDINGS_STANDINGS_TEAM_INDEX_H_
#define STANDINGS_STANDINGS_TEAM_INDEX_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "state/team.h"

class TeamIndex {
 public:
  // Indexes `teams` in their present order. Storage is reused from one rebuild to the next.
  // That order is the one of the last drawing, or the order as loaded before the first: so
  // a run of an id that two teams share goes to whichever of them the last drawing listed
  // first, for a step and a jump alike, and to the first in the file for --at and --runs,
  // which recompute before anything is drawn.
  void rebuild(const TeamList& teams);

  // The position of the first team with `userId`, or -1 when there is none.
  int32_t findTeamIndex(int32_t userId) const {
    if (!byId_.empty()) {
      // Unsigned wrap-around turns ids below the smallest into huge offsets, caught by the
      // one comparison.
      uint32_t offset = static_cast<uint32_t>(userId) - static_cast<uint32_t>(smallestId_);
      return offset < byId_.size() ? byId_[offset] : -1;
    }
    return findSparse(userId);
  }

 private:
  int32_t findSparse(int32_t userId) const;

  int32_t smallestId_ = 0;
  std::vector<int32_t> byId_;                        // dense ids: position by id - smallestId_
  std::vector<std::pair<int32_t, int32_t>> sorted_;  // sparse ids: (id, first position)
};

#endif  // STANDINGS_STANDINGS_TEAM_INDEX_H_
