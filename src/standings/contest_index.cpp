/*
 * Builds one group per distinct user id among a contest's teams, with a lookup from id to group,
 * then files each run that can count into its group's list in position order. The constructor
 * indexes the teams before the runs, because runs are placed by group. Lookup by id uses a dense
 * table when the ids span a range small against the team count, and a sorted array searched by
 * binary search otherwise. addRuns and runChanged keep the lists in position order as runs are
 * appended or their verdicts change.
 */
#include "standings/contest_index.h"

#include <algorithm>
#include <utility>

namespace {

// A table by id up to this many entries per team (plus a little) is worth its memory.
constexpr int64_t kDenseSlack = 4;
constexpr int64_t kDenseExtra = 1024;

// A run past this position can never be applied: the cursor and the positions the index
// keeps stop there.
uint32_t indexableRuns(const RunList& runs) {
  return static_cast<uint32_t>(
      std::min(runs.size(), static_cast<size_t>(ScoredRun::kPositionMask) + 1));
}

}  // namespace

ContestIndex::ContestIndex(const Contest& contest, Rules rules)
    : contest_(contest), rules_(std::move(rules)) {
  indexTeams();
  indexRuns(0);
}

void ContestIndex::indexTeams() {
  const TeamList& teams = contest_.teams;
  teamGroup_.assign(teams.size(), 0);
  if (teams.empty()) return;
  // The teams by id, file order kept among equal ids: each distinct id is a group.
  std::vector<uint32_t> byId(teams.size());
  for (uint32_t t = 0; t < byId.size(); ++t) byId[t] = t;
  std::stable_sort(byId.begin(), byId.end(),
                   [&teams](uint32_t a, uint32_t b) { return teams[a].userId < teams[b].userId; });
  // groupTeams_ keeps this sorted order, so each group's teams are one contiguous slice starting
  // at its firstTeam.
  groupTeams_ = byId;
  for (size_t i = 0; i < byId.size(); ++i) {
    const int32_t id = teams[byId[i]].userId;
    // Equal ids are adjacent after the sort, so a new group starts exactly where the id differs
    // from the previous one.
    if (i == 0 || id != groups_.back().userId) {
      Group group;
      group.userId = id;
      group.firstTeam = static_cast<uint32_t>(i);
      groups_.push_back(std::move(group));
    }
    ++groups_.back().teamCount;
    teamGroup_[byId[i]] = static_cast<uint32_t>(groups_.size() - 1);
  }
  for (uint32_t g = 0; g < groups_.size(); ++g) {
    if (groups_[g].teamCount > 1) shared_.push_back(g);
  }
  lowestId_ = groups_.front().userId;
  // Computed in 64 bits because ids from INT32_MIN to INT32_MAX would overflow an int32_t span.
  const int64_t span = int64_t{groups_.back().userId} - lowestId_ + 1;
  // For 1000 teams the limit is 4 * 1000 + 1024 = 5024 slots: ids 1 to 5000 get a dense table,
  // while ids spread up to a million get the sorted one.
  if (span <= kDenseSlack * static_cast<int64_t>(teams.size()) + kDenseExtra) {
    denseGroup_.assign(static_cast<size_t>(span), -1);
    for (size_t g = 0; g < groups_.size(); ++g) {
      denseGroup_[static_cast<size_t>(int64_t{groups_[g].userId} - lowestId_)] =
          static_cast<int32_t>(g);
    }
    return;
  }
  sparseIds_.reserve(groups_.size());
  for (size_t g = 0; g < groups_.size(); ++g) {
    // groups_ is in increasing id order, so sparseIds_ comes out sorted, as the lower_bound in
    // sparseGroupOf needs.
    sparseIds_.push_back({groups_[g].userId, static_cast<int32_t>(g)});
  }
}

int32_t ContestIndex::sparseGroupOf(int32_t userId) const {
  const auto it = std::lower_bound(sparseIds_.begin(), sparseIds_.end(), SparseId{userId, 0});
  return it != sparseIds_.end() && it->userId == userId ? it->group : -1;
}

bool ContestIndex::indexes(const Run& run) const {
  return run.problem >= 0 && run.problem < contest_.problemCount &&
         effectOf(rules_.classOf(run)) != RunEffect::kNone;
}

int32_t ContestIndex::groupOfRun(const Run& run) const { return groupOf(run.userId); }

ScoredRun ContestIndex::scoredRun(const Run& run, uint32_t position) const {
  switch (effectOf(rules_.classOf(run))) {
    case RunEffect::kAcceptance:
      return {position | ScoredRun::kAccepted, run.problem, rules_.acceptanceMinute(run.time)};
    case RunEffect::kPending:
      return {position | ScoredRun::kPending, run.problem, rules_.acceptanceMinute(run.time)};
    case RunEffect::kRejection:
    case RunEffect::kNone:
      break;
  }
  // A rejection keeps only its position and problem, with minute 0.
  return {position, run.problem, 0};
}

// Two passes over the new runs when there are many: each group's share is counted, so that
// every group is given its room at once rather than growing run by run.
void ContestIndex::indexRuns(uint32_t from) {
  const RunList& runs = contest_.runs;
  const uint32_t to = indexableRuns(runs);
  indexed_ = std::max(indexed_, to);
  if (from >= to || groups_.empty()) return;
  // The counting pass runs only when the new runs outnumber the groups: with 10 groups and 5 new
  // runs, the runs are pushed straight away.
  if (to - from > groups_.size()) {
    std::vector<uint32_t> counts(groups_.size(), 0);
    for (uint32_t r = from; r < to; ++r) {
      const int32_t group = groupOf(runs[r].userId);
      if (group >= 0 && indexes(runs[r])) ++counts[static_cast<size_t>(group)];
    }
    for (size_t g = 0; g < groups_.size(); ++g) {
      groups_[g].runs.reserve(groups_[g].runs.size() + counts[g]);
    }
  }
  for (uint32_t r = from; r < to; ++r) {
    const Run& run = runs[r];
    const int32_t group = groupOf(run.userId);
    if (group < 0 || !indexes(run)) continue;
    groups_[static_cast<size_t>(group)].runs.push_back(scoredRun(run, r));
  }
}

std::vector<uint32_t> ContestIndex::addRuns() {
  // The touched groups are found before indexRuns, which moves indexed_ past these runs.
  const uint32_t from = indexed_;
  std::vector<uint32_t> touched;
  const RunList& runs = contest_.runs;
  const uint32_t to = indexableRuns(runs);
  for (uint32_t r = from; r < to; ++r) {
    const int32_t group = groupOf(runs[r].userId);
    if (group >= 0 && indexes(runs[r])) touched.push_back(static_cast<uint32_t>(group));
  }
  std::sort(touched.begin(), touched.end());
  // Sorted and deduplicated: new runs of groups 3, 1 and 3 give 1 and 3.
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  indexRuns(from);
  return touched;
}

int32_t ContestIndex::runChanged(uint32_t position) {
  // Positions not yet indexed are left to addRuns.
  if (position >= indexed_) return -1;
  const Run& run = contest_.runs[position];
  const int32_t group = groupOf(run.userId);
  if (group < 0) return -1;
  ScoredRuns& list = groups_[static_cast<size_t>(group)].runs;
  // Each group's list is in position order, so the run is found by binary search.
  const auto at =
      std::lower_bound(list.begin(), list.end(), position,
                       [](const ScoredRun& scored, uint32_t p) { return scored.position() < p; });
  const bool held = at != list.end() && at->position() == position;
  // A run that no longer counts is dropped, one that still counts is rescored in place, and one
  // that now counts is inserted where its position keeps the order.
  if (!indexes(run)) {
    if (held) list.erase(at);
  } else if (held) {
    *at = scoredRun(run, position);
  } else {
    list.insert(at, scoredRun(run, position));
  }
  return group;
}
