// A contest's runs grouped by the user id they name, made once and shared by whatever scores
// them (the replay's engine, the ceremony, the chart's history), and kept up to date as the
// contest grows: runs appended, verdicts changed.
//
// Only user ids that name a team have a group: no other run ever counts. Two teams may share
// a user id; the group lists them in file order, and which of them gets the runs is the
// scorer's rule (standings_engine.h). Replaying one group after another touches one team's
// cells at a time, where file order jumps between the cells of all teams at every run; on a
// contest of tens of thousands of teams that is the difference between a cache miss at nearly
// every run and almost none.
#ifndef STANDINGS_STANDINGS_CONTEST_INDEX_H_
#define STANDINGS_STANDINGS_CONTEST_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "contest/contest.h"
#include "standings/rules.h"
#include "standings/scoring.h"

class ContestIndex {
 public:
  // Indexes `contest`'s teams and runs, scored by `rules`. The contest must outlive the
  // index, and its teams and problems must not change after (a contest that gets new teams
  // or problems is indexed anew).
  ContestIndex(const Contest& contest, Rules rules);

  const Contest& contest() const { return contest_; }
  const Rules& rules() const { return rules_; }

  // The group of the user id, or -1 when no team has it.
  int32_t groupOf(int32_t userId) const {
    if (!denseGroup_.empty()) {
      // Unsigned wrap-around turns ids below the smallest into huge offsets, caught by the
      // one comparison.
      const uint32_t offset = static_cast<uint32_t>(userId) - static_cast<uint32_t>(lowestId_);
      return offset < denseGroup_.size() ? denseGroup_[offset] : -1;
    }
    return sparseGroupOf(userId);
  }
  size_t groupCount() const { return groups_.size(); }
  int32_t userIdOf(size_t group) const { return groups_[group].userId; }
  // The teams of a group, in file order: the first of them stands for the group before any
  // board is made.
  const uint32_t* teamsBegin(size_t group) const {
    return groupTeams_.data() + groups_[group].firstTeam;
  }
  const uint32_t* teamsEnd(size_t group) const {
    return groupTeams_.data() + groups_[group].firstTeam + groups_[group].teamCount;
  }
  // The group of a team.
  size_t groupOfTeam(uint32_t team) const { return teamGroup_[team]; }
  // The groups of more than one team.
  const std::vector<uint32_t>& sharedGroups() const { return shared_; }

  // A group's runs that can count, in position order: rejections, acceptances and runs
  // whose outcome is not known, on a problem within range; runs not counted are left out.
  using ScoredRuns = std::vector<ScoredRun>;
  const ScoredRuns& runsOf(size_t group) const { return groups_[group].runs; }
  // How many of the contest's runs the index holds: positions below it are indexed. Runs
  // past what a position can hold are never indexed.
  uint32_t indexedRuns() const { return indexed_; }

  // Indexes the runs the contest has got since; the runs before them must be unchanged.
  // Returns the groups whose runs were added to, each once.
  std::vector<uint32_t> addRuns();
  // Takes the run at `position`'s verdict anew (its team and problem are as before). Returns
  // its group, or -1 when the run belongs to none.
  int32_t runChanged(uint32_t position);

  // A run's group, or -1.
  int32_t groupOfRun(const Run& run) const;
  ScoredRun scoredRun(const Run& run, uint32_t position) const;
  // Whether a run takes part at all: a problem within range, an outcome that can count.
  bool indexes(const Run& run) const;

 private:
  int32_t sparseGroupOf(int32_t userId) const;
  void indexTeams();
  void indexRuns(uint32_t from);

  struct Group {
    int32_t userId = 0;
    uint32_t firstTeam = 0;  // in groupTeams_
    uint32_t teamCount = 0;
    ScoredRuns runs;
  };
  struct SparseId {
    int32_t userId;
    int32_t group;
    bool operator<(const SparseId& other) const { return userId < other.userId; }
  };

  const Contest& contest_;
  const Rules rules_;
  int32_t lowestId_ = 0;
  std::vector<int32_t> denseGroup_;   // dense ids: the group by id - lowestId_
  std::vector<SparseId> sparseIds_;   // sparse ids, sorted
  std::vector<Group> groups_;         // by user id, increasing
  std::vector<uint32_t> groupTeams_;  // each group's teams, in file order
  std::vector<uint32_t> teamGroup_;   // by team
  std::vector<uint32_t> shared_;
  uint32_t indexed_ = 0;
};

#endif  // STANDINGS_STANDINGS_CONTEST_INDEX_H_
