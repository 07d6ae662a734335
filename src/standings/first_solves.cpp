/*
 * Keeps, for each problem, the acceptances in run order, each with the earliest counted acceptance
 * up to it, built from the ContestIndex on the first query. A query finds the last acceptance
 * before the cursor by binary search and reads its earliest. runsAdded and runChanged patch the
 * lists only after the ContestIndex has taken the new runs or verdict, because both read its group
 * lists and indexedRuns.
 */
#include "standings/first_solves.h"

#include <algorithm>

namespace {

bool isAcceptance(const ScoredRun& run) { return run.effect() == RunEffect::kAcceptance; }

}  // namespace

// The acceptances in run order, found by marking their runs group by group: one pass over
// the runs in order, where taking them from the groups would jump all over the runs.
void FirstSolveIndex::build() {
  built_ = true;
  const Contest& contest = index_.contest();
  // With no groups there is nothing to accept, so the lists stay empty and at() gives no first
  // solves.
  const size_t problems =
      index_.groupCount() == 0 ? 0 : static_cast<size_t>(std::max(contest.problemCount, 0));
  byProblem_.assign(problems, {});
  if (problems == 0) return;
  enum : uint8_t { kNone, kCounts, kLater };
  std::vector<uint8_t> marks(index_.indexedRuns(), kNone);
  std::vector<size_t> counts(problems, 0);
  // The group (counted from 1) in which each problem was last seen accepted: no clearing
  // between groups.
  std::vector<uint32_t> acceptedIn(problems, 0);
  for (size_t g = 0; g < index_.groupCount(); ++g) {
    // Stamps count from 1, so the zeroed acceptedIn means never. If group 0 accepts problem 2
    // twice, the first acceptance finds 0 and counts, and the second finds stamp 1 and is marked
    // later.
    const auto stamp = static_cast<uint32_t>(g + 1);
    for (const ScoredRun& run : index_.runsOf(g)) {
      if (!isAcceptance(run)) continue;
      uint32_t& accepted = acceptedIn[static_cast<size_t>(run.problem)];
      marks[run.position()] = accepted == stamp ? kLater : kCounts;
      accepted = stamp;
      ++counts[static_cast<size_t>(run.problem)];
    }
  }
  for (size_t p = 0; p < problems; ++p) byProblem_[p].reserve(counts[p]);
  // Walking the marks by position fills each problem's list in increasing position, as the binary
  // searches need.
  for (uint32_t r = 0; r < marks.size(); ++r) {
    if (marks[r] == kNone) continue;
    const Run& run = contest.runs[r];
    byProblem_[static_cast<size_t>(run.problem)].push_back(
        {r, run.time, static_cast<uint32_t>(index_.groupOf(run.userId)), marks[r] == kCounts, -1});
  }
  for (size_t p = 0; p < problems; ++p) chainFrom(p, 0);
}

int64_t FirstSolveIndex::earliestBefore(size_t problem, uint32_t applied) const {
  const std::vector<Acceptance>& list = byProblem_[problem];
  // With acceptances at positions 3, 7 and 9 and applied 8, the search stops at 9, and the entry
  // at 7 gives the answer.
  const auto after = std::partition_point(
      list.begin(), list.end(), [applied](const Acceptance& a) { return a.position < applied; });
  return after == list.begin() ? -1 : (after - 1)->earliest;
}

void FirstSolveIndex::chainFrom(size_t problem, size_t from) {
  std::vector<Acceptance>& list = byProblem_[problem];
  for (size_t i = from; i < list.size(); ++i) {
    const int32_t before = i == 0 ? -1 : list[i - 1].earliest;
    Acceptance& here = list[i];
    here.earliest = before;
    if (!here.counts) continue;
    if (before < 0) {
      here.earliest = static_cast<int32_t>(i);
      continue;
    }
    const Acceptance& best = list[static_cast<size_t>(before)];
    FirstSolve kept{true, 0, best.time, best.position};
    // If a counted acceptance at time 50 is the earliest so far, a later counted one at time 40
    // becomes the new earliest.
    if (solvesEarlier(here.time, here.position, kept)) here.earliest = static_cast<int32_t>(i);
  }
}

size_t FirstSolveIndex::markGroup(size_t problem, uint32_t group) {
  std::vector<Acceptance>& list = byProblem_[problem];
  // The list's size stands for no change.
  size_t changed = list.size();
  // The group's runs are in position order, so only the first of its acceptances of the problem is
  // set to count.
  bool first = true;
  for (const ScoredRun& run : index_.runsOf(group)) {
    if (!isAcceptance(run) || static_cast<size_t>(run.problem) != problem) continue;
    const auto at = std::lower_bound(
        list.begin(), list.end(), run.position(),
        [](const Acceptance& a, uint32_t position) { return a.position < position; });
    if (at == list.end() || at->position != run.position()) continue;
    if (at->counts != first) {
      at->counts = first;
      changed = std::min(changed, static_cast<size_t>(at - list.begin()));
    }
    first = false;
  }
  return changed;
}

void FirstSolveIndex::runsAdded(uint32_t from) {
  if (!built_ || byProblem_.empty()) return;
  const Contest& contest = index_.contest();
  for (uint32_t r = from; r < index_.indexedRuns(); ++r) {
    const Run& run = contest.runs[r];
    const int32_t group = index_.groupOf(run.userId);
    if (group < 0 || !index_.indexes(run) || !isAcceptance(index_.scoredRun(run, r))) continue;
    std::vector<Acceptance>& list = byProblem_[static_cast<size_t>(run.problem)];
    // It counts unless its group has accepted the problem before.
    bool counts = true;
    for (const ScoredRun& earlier : index_.runsOf(static_cast<size_t>(group))) {
      // The group's runs are in position order, so the scan stops at the new run.
      if (earlier.position() >= r) break;
      if (earlier.problem == run.problem && isAcceptance(earlier)) {
        counts = false;
        break;
      }
    }
    // r is past every position already listed, so appending keeps the order and only the new entry
    // needs chaining.
    list.push_back({r, run.time, static_cast<uint32_t>(group), counts, -1});
    chainFrom(static_cast<size_t>(run.problem), list.size() - 1);
  }
}

void FirstSolveIndex::runChanged(uint32_t position, uint32_t group) {
  if (!built_ || byProblem_.empty()) return;
  const Run& run = index_.contest().runs[position];
  if (run.problem < 0 || static_cast<size_t>(run.problem) >= byProblem_.size()) return;
  const auto problem = static_cast<size_t>(run.problem);
  std::vector<Acceptance>& list = byProblem_[problem];
  const auto at = std::lower_bound(list.begin(), list.end(), position,
                                   [](const Acceptance& a, uint32_t p) { return a.position < p; });
  const bool held = at != list.end() && at->position == position;
  const bool accepts = index_.indexes(run) && isAcceptance(index_.scoredRun(run, position));
  size_t from = static_cast<size_t>(at - list.begin());
  if (held && !accepts) {
    list.erase(at);
  } else if (!held && accepts) {
    // Inserted as not counting; markGroup then settles which of the group's acceptances counts.
    list.insert(at, {position, run.time, group, false, -1});
  } else if (!held) {
    return;
  }
  // markGroup can change an entry before this one, as when the changed run was the group's first
  // acceptance, so chaining starts from the earlier of the two places.
  from = std::min(from, markGroup(problem, group));
  chainFrom(problem, from);
}
