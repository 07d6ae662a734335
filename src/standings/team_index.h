// Finds the team a run's user id names, in constant or logarithmic time instead of a scan of
// all teams for every run.
//
// Two teams may share a user id; the run then goes to the one that stands first in the order
// the index was built in (the engine's rule for that: see standings_engine.h). User ids are
// usually dense, and then a table indexed by id is used; otherwise a sorted list of
// (id, rank in the order, team) entries.
#ifndef STANDINGS_STANDINGS_TEAM_INDEX_H_
#define STANDINGS_STANDINGS_TEAM_INDEX_H_

#include <cstdint>
#include <vector>

#include "contest/contest.h"

class TeamIndex {
 public:
  // Indexes `teams` as listed in `order` (indexes into `teams`). Storage is reused from one
  // rebuild to the next.
  void rebuild(const TeamList& teams, const BulkVector<uint32_t>& order);

  // The index of the first team in the order with `userId`, or -1 when there is none.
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

  struct Sparse {
    int32_t userId;
    uint32_t place;  // in the order
    int32_t team;
    bool operator<(const Sparse& other) const {
      return userId != other.userId ? userId < other.userId : place < other.place;
    }
  };
  int32_t smallestId_ = 0;
  std::vector<int32_t> byId_;   // dense ids: team by id - smallestId_
  std::vector<Sparse> sorted_;  // sparse ids: the first of each id first
};

#endif  // STANDINGS_STANDINGS_TEAM_INDEX_H_
