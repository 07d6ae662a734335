// The counted runs grouped by user id, each group in file order, with what the standings
// computation reads of them.
//
// Replaying one user's runs after another touches one team's cells at a time, where file
// order jumps between the cells of all teams at every run; on a contest of tens of thousands
// of teams that is the difference between a cache miss at nearly every run and almost none.
// Runs of different teams never affect each other, and within a group the file order is
// kept, so the cells come out the same; the positions give back the last counted runs.
//
// Runs and teams never change after loading (only the order of the teams does), so the table
// is built once, by the first recomputation.
#ifndef STANDINGS_STANDINGS_RUNS_BY_USER_H_
#define STANDINGS_STANDINGS_RUNS_BY_USER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "contest/contest.h"
#include "standings/rules.h"

class RunsByUser {
 public:
  // A counted run on a problem within range. Left out are the runs that the computation
  // passes over whatever the cursor: runs not counted, runs on a problem outside
  // 0..problemCount-1, runs past what an int cursor can reach, and runs on a problem after
  // the user's first acceptance of it (applied, they find the problem solved; the
  // acceptance unapplied, they are unapplied too), and runs of a user id outside the range
  // of the teams' ids, which no team takes. Every entry the cursor has passed therefore
  // counts for the team of its id, if there is one.
  struct Entry {
    uint32_t position;     // index in Contest::runs, with kAccepted set for an acceptance
    int32_t problem;       // within 0..problemCount-1
    int32_t acceptMinute;  // of an acceptance; 0 for a rejection
  };
  static constexpr uint32_t kAccepted = uint32_t{1} << 31;
  struct Group {
    int32_t userId;
    uint32_t end;  // one past the group's last entry; it begins at the previous group's end
  };

  // Builds the table, for runs of user ids from `lowestId` to `highestId`.
  void build(const RunList& runs, const Rules& rules, int32_t problemCount, int32_t lowestId,
             int32_t highestId);
  bool built() const { return built_; }

  using EntryList = std::vector<Entry, BulkAllocator<Entry>>;
  const EntryList& entries() const { return entries_; }
  const std::vector<Group>& groups() const { return groups_; }

 private:
  EntryList entries_;  // grouped by user id (in increasing order), in file order within
  std::vector<Group> groups_;
  void groupDense(const RunList& runs, int32_t problemCount, int32_t lowestId, size_t span,
                  bool markAcceptances);
  void groupSparse(const RunList& runs, int32_t problemCount, int32_t lowestId, int32_t highestId);
  void dropRunsAfterAcceptance();

  bool built_ = false;
  const Rules* rules_ = nullptr;  // while building
};

#endif  // STANDINGS_STANDINGS_RUNS_BY_USER_H_
