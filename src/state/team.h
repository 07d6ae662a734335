// One contestant as the run log's users section names it, with the cells and totals that
// every replay step computes for it, and the list that holds a contest's teams.
#ifndef STANDINGS_STATE_TEAM_H_
#define STANDINGS_STATE_TEAM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "state/bulk_memory.h"
#include "state/prefetch.h"

// One contestant: one line of the run log's users section.
struct Team {
  std::string name;                   // display name, byte for byte as loaded
  std::vector<int32_t> acceptMinute;  // per problem: -1 untouched, 0 rejected so far,
                                      // else the minute of the accepting run
  std::vector<int32_t> rejectCount;   // per problem: counted rejections before acceptance
  std::vector<uint8_t> solved;        // per problem: 1 once accepted
  int32_t solvedCount = 0;
  int32_t penalty = 0;  // minutes: acceptance minutes plus 20 per counted rejection
  int32_t userId = 0;   // what runs name their team by
};

// Starts bringing `team`'s cells into the cache ahead of a visit.
STANDINGS_PREFETCH_INLINE void prefetchCells(const Team& team) {
  prefetchTwoLines(team.acceptMinute.data());
  prefetchTwoLines(team.rejectCount.data());
  prefetch(team.solved.data());
}

// The teams of a contest, tens of thousands on a large one: in large pages, like the runs.
using TeamList = std::vector<Team, BulkAllocator<Team>>;

#endif  // STANDINGS_STATE_TEAM_H_
