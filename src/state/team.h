// One contestant as the run log's users section names it, with the cells and totals that
// every replay step computes for it, and the list that holds a contest's teams.
#ifndef STANDINGS_STATE_TEAM_H_
#define STANDINGS_STATE_TEAM_H_

#include <cstdint>
#include <memory_resource>
#include <string>
#include <vector>

#include "state/bulk_memory.h"
#include "state/prefetch.h"

// One contestant: one line of the run log's users section.
//
// The name and the cells can live in memory of the contest's own (see TeamMemory): a large
// contest has a hundred thousand of them, and each from the heap would be an allocation, and
// fresh heap a page fault every few of them. A copy of a team takes the heap again.
struct Team {
  Team() = default;
  explicit Team(std::pmr::memory_resource* memory)
      : name(memory), acceptMinute(memory), rejectCount(memory), solved(memory) {}

  std::pmr::string name;                   // display name, byte for byte as loaded
  std::pmr::vector<int32_t> acceptMinute;  // per problem: -1 untouched, 0 rejected so far,
                                           // else the minute of the accepting run
  std::pmr::vector<int32_t> rejectCount;   // per problem: counted rejections before acceptance
  std::pmr::vector<uint8_t> solved;        // per problem: 1 once accepted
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

// Memory for the names and cells of a contest's teams: taken in large blocks (bulk memory)
// and given back only as a whole, with the contest. Names and cells never grow or shrink
// once loaded, so nothing is lost by never giving back a piece.
class TeamMemory : public std::pmr::memory_resource {
 public:
  TeamMemory() = default;
  TeamMemory(const TeamMemory&) = delete;
  TeamMemory& operator=(const TeamMemory&) = delete;
  ~TeamMemory() override;

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  struct Block {
    char* data;
    std::size_t size;
  };
  std::vector<Block> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

#endif  // STANDINGS_STATE_TEAM_H_
