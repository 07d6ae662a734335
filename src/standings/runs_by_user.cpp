#include "standings/runs_by_user.h"

#include <algorithm>
#include <array>

#include "standings/standings_computation.h"
#include "state/contest_state.h"

namespace {

// Flipping it makes unsigned order the order of signed ids.
constexpr uint32_t kSignBit = uint32_t{1} << 31;

// A counted run while the table is sorted: the user id with its sign bit flipped, so that
// unsigned order is the ids' order, and the entry. The entry travels with the key so that
// no run has to be read again in the sorted order, which would jump all over the runs.
struct Keyed {
  uint32_t key;
  RunsByUser::Entry entry;
};

// Sorts by key, keeping file order among equal keys: a stable radix sort on 8 bits at a time,
// a few passes over the runs where a comparison sort would take many, each writing to 256
// places at once, few enough to stay in the cache. A pass that would leave everything in one
// bucket (the high bytes of small ids) is left out.
void sortByKey(std::vector<Keyed>& keyed) {
  std::vector<Keyed> sorted;
  for (int shift = 0; shift < 32; shift += 8) {
    std::array<size_t, 257> start{};
    for (const Keyed& item : keyed) ++start[((item.key >> shift) & 0xff) + 1];
    bool oneBucket = false;
    for (size_t count : start) oneBucket = oneBucket || count == keyed.size();
    if (oneBucket) continue;
    for (size_t digit = 1; digit < start.size(); ++digit) start[digit] += start[digit - 1];
    sorted.resize(keyed.size());
    for (const Keyed& item : keyed) sorted[start[(item.key >> shift) & 0xff]++] = item;
    keyed.swap(sorted);
  }
}

}  // namespace

void RunsByUser::update(const RunList& runs, int32_t problemCount) {
  if (builtFrom_ == runs.data() && builtRunCount_ == runs.size() &&
      builtProblemCount_ == problemCount) {
    return;
  }
  builtFrom_ = runs.data();
  builtRunCount_ = runs.size();
  builtProblemCount_ = problemCount;
  entries_.clear();
  groups_.clear();
  group(runs, problemCount);
  dropRunsAfterAcceptance();
}

void RunsByUser::group(const RunList& runs, int32_t problemCount) {
  // The cursor is an int, so a run at position INT32_MAX or later can never be applied;
  // leaving such runs out keeps every position below the flag bit and every group (and so
  // every count of rejections) within the int range.
  const size_t indexed = std::min(runs.size(), static_cast<size_t>(INT32_MAX));

  // The entry of a counted run, or false for a run that is not counted.
  auto entryOf = [&runs, problemCount](size_t i, Entry& entry) {
    const Run& run = runs[i];
    VerdictClass verdictClass = classifyVerdict(run.verdict);
    if (verdictClass == VerdictClass::kNotCounted) return false;
    if (run.problem < 0 || run.problem >= problemCount) return false;
    const bool accepted = verdictClass == VerdictClass::kAcceptance;
    entry = {static_cast<uint32_t>(i) | (accepted ? kAccepted : 0), run.problem,
             accepted ? acceptanceMinute(run.time) : 0};
    return true;
  };

  size_t counted = 0;
  int32_t lowest = INT32_MAX;
  int32_t highest = INT32_MIN;
  Entry entry{};
  for (size_t i = 0; i < indexed; ++i) {
    if (!entryOf(i, entry)) continue;
    ++counted;
    lowest = std::min(lowest, runs[i].userId);
    highest = std::max(highest, runs[i].userId);
  }
  if (counted == 0) return;

  // User ids are nearly always a dense range: then one count per id places every entry at
  // once, and the only new memory is the table itself (fresh memory costs a page fault per
  // page, which is most of the time of building).
  const int64_t span = int64_t{highest} - lowest + 1;
  if (span <= static_cast<int64_t>(counted) + 1024) {
    std::vector<uint32_t> next(static_cast<size_t>(span) + 1, 0);
    for (size_t i = 0; i < indexed; ++i) {
      if (!entryOf(i, entry)) continue;
      ++next[static_cast<size_t>(int64_t{runs[i].userId} - lowest) + 1];
    }
    // next[k] becomes where the entries of id lowest + k begin, then the next place to fill.
    for (size_t k = 0; k < static_cast<size_t>(span); ++k) {
      const uint32_t count = next[k + 1];
      next[k + 1] += next[k];
      if (count != 0) groups_.push_back({static_cast<int32_t>(lowest + int64_t(k)), next[k + 1]});
    }
    entries_.resize(counted);
    for (size_t i = 0; i < indexed; ++i) {
      if (!entryOf(i, entry)) continue;
      entries_[next[static_cast<size_t>(int64_t{runs[i].userId} - lowest)]++] = entry;
    }
    return;
  }

  std::vector<Keyed> keyed;
  keyed.reserve(counted);
  for (size_t i = 0; i < indexed; ++i) {
    if (!entryOf(i, entry)) continue;
    keyed.push_back({static_cast<uint32_t>(runs[i].userId) ^ kSignBit, entry});
  }
  sortByKey(keyed);
  entries_.reserve(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (i > 0 && keyed[i].key != keyed[i - 1].key) {
      groups_.push_back(
          {static_cast<int32_t>(keyed[i - 1].key ^ kSignBit), static_cast<uint32_t>(i)});
    }
    entries_.push_back(keyed[i].entry);
  }
  groups_.push_back(
      {static_cast<int32_t>(keyed.back().key ^ kSignBit), static_cast<uint32_t>(keyed.size())});
}

void RunsByUser::dropRunsAfterAcceptance() {
  // The group (counted from 1) in which each problem was last seen accepted: no clearing
  // between groups. Only as many problems as runs name: a damaged file can list hundreds
  // of millions of problems that no run is on.
  int32_t highest = -1;
  for (const Entry& entry : entries_) highest = std::max(highest, entry.problem);
  std::vector<uint32_t> acceptedIn(static_cast<size_t>(highest + 1), 0);
  uint32_t kept = 0;
  uint32_t begin = 0;
  for (size_t g = 0; g < groups_.size(); ++g) {
    const auto stamp = static_cast<uint32_t>(g + 1);
    for (uint32_t i = begin; i < groups_[g].end; ++i) {
      const Entry entry = entries_[i];
      uint32_t& accepted = acceptedIn[static_cast<size_t>(entry.problem)];
      if (accepted == stamp) continue;
      if ((entry.position & kAccepted) != 0) accepted = stamp;
      entries_[kept++] = entry;
    }
    begin = groups_[g].end;
    groups_[g].end = kept;
  }
  entries_.resize(kept);
}
