#include "standings/runs_by_user.h"

#include <algorithm>
#include <array>


namespace {

// Flipping it makes unsigned order the order of signed ids.
constexpr uint32_t kSignBit = uint32_t{1} << 31;

// Marks of which user has which problem accepted, a byte each, up to this many.
constexpr uint64_t kMostAcceptanceMarks = uint64_t{1} << 24;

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

namespace {

// What the table makes of a run: left out, or an entry of a rejection or an acceptance.
enum class RunUse : uint8_t { kLeftOut, kRejection, kAcceptance };

RunUse useOf(const Run& run, const Rules& rules, int32_t problemCount, int32_t lowestId,
             int32_t highestId) {
  const VerdictClass verdictClass = rules.classOf(run);
  if (verdictClass == VerdictClass::kNotCounted) return RunUse::kLeftOut;
  if (run.problem < 0 || run.problem >= problemCount) return RunUse::kLeftOut;
  if (run.userId < lowestId || run.userId > highestId) return RunUse::kLeftOut;
  return verdictClass == VerdictClass::kAcceptance ? RunUse::kAcceptance : RunUse::kRejection;
}

RunsByUser::Entry entryOf(const Run& run, const Rules& rules, size_t position, RunUse use) {
  const bool accepted = use == RunUse::kAcceptance;
  return {static_cast<uint32_t>(position) | (accepted ? RunsByUser::kAccepted : 0), run.problem,
          accepted ? rules.acceptanceMinute(run.time) : 0};
}

// The cursor is an int, so a run at position INT32_MAX or later can never be applied;
// leaving such runs out keeps every position below the flag bit and every group (and so
// every count of rejections) within the int range.
size_t indexedRuns(const RunList& runs) {
  return std::min(runs.size(), static_cast<size_t>(INT32_MAX));
}

}  // namespace

void RunsByUser::build(const RunList& runs, const Rules& rules, int32_t problemCount,
                       int32_t lowestId, int32_t highestId) {
  rules_ = &rules;
  built_ = true;
  entries_.clear();
  groups_.clear();
  if (lowestId > highestId) return;
  // User ids are nearly always a dense range: then one count per id places every entry.
  const int64_t span = int64_t{highestId} - lowestId + 1;
  if (span <= static_cast<int64_t>(runs.size()) + 1024) {
    // A mark for every user id and problem, when that is few enough, tells at once which
    // runs follow an acceptance; else they go in a pass of their own.
    const bool acceptancesMarked =
        static_cast<uint64_t>(span) * static_cast<uint64_t>(std::max(problemCount, 0)) <=
        kMostAcceptanceMarks;
    groupDense(runs, problemCount, lowestId, static_cast<size_t>(span), acceptancesMarked);
    if (acceptancesMarked) return;
  } else {
    groupSparse(runs, problemCount, lowestId, highestId);
  }
  dropRunsAfterAcceptance();
}

// Two passes over the runs: each is looked at once, its use noted and its id counted; then
// every entry goes straight to its place, file order kept within each id. With
// `markAcceptances`, the first pass also leaves out the runs on a problem its user has had
// accepted already, in file order, as dropRunsAfterAcceptance would.
void RunsByUser::groupDense(const RunList& runs, int32_t problemCount, int32_t lowestId,
                            size_t span, bool markAcceptances) {
  const size_t indexed = indexedRuns(runs);
  const int32_t highestId = static_cast<int32_t>(lowestId + static_cast<int64_t>(span) - 1);
  std::vector<RunUse, BulkAllocator<RunUse>> uses(indexed);
  std::vector<uint32_t> next(span + 1, 0);
  const size_t problems = static_cast<size_t>(std::max(problemCount, 0));
  std::vector<uint8_t> accepted(markAcceptances ? span * problems : 0);
  size_t counted = 0;
  for (size_t i = 0; i < indexed; ++i) {
    RunUse use = useOf(runs[i], *rules_, problemCount, lowestId, highestId);
    if (use != RunUse::kLeftOut) {
      const auto user = static_cast<size_t>(int64_t{runs[i].userId} - lowestId);
      if (markAcceptances) {
        const size_t cell = user * problems + static_cast<size_t>(runs[i].problem);
        if (accepted[cell] != 0) {
          use = RunUse::kLeftOut;
        } else if (use == RunUse::kAcceptance) {
          accepted[cell] = 1;
        }
      }
      if (use != RunUse::kLeftOut) {
        ++next[user + 1];
        ++counted;
      }
    }
    uses[i] = use;
  }
  if (counted == 0) return;
  // next[k] becomes where the entries of id lowestId + k begin, then the next place to fill.
  for (size_t k = 0; k < span; ++k) {
    const uint32_t count = next[k + 1];
    next[k + 1] += next[k];
    if (count != 0) groups_.push_back({static_cast<int32_t>(lowestId + int64_t(k)), next[k + 1]});
  }
  entries_.resize(counted);
  for (size_t i = 0; i < indexed; ++i) {
    if (uses[i] == RunUse::kLeftOut) continue;
    const Run& run = runs[i];
    entries_[next[static_cast<size_t>(int64_t{run.userId} - lowestId)]++] =
        entryOf(run, *rules_, i, uses[i]);
  }
}

// Ids spread too far for a count each: the counted runs are sorted by id instead.
void RunsByUser::groupSparse(const RunList& runs, int32_t problemCount, int32_t lowestId,
                             int32_t highestId) {
  const size_t indexed = indexedRuns(runs);
  std::vector<Keyed> keyed;
  for (size_t i = 0; i < indexed; ++i) {
    const RunUse use = useOf(runs[i], *rules_, problemCount, lowestId, highestId);
    if (use == RunUse::kLeftOut) continue;
    keyed.push_back({static_cast<uint32_t>(runs[i].userId) ^ kSignBit, entryOf(runs[i], *rules_, i, use)});
  }
  if (keyed.empty()) return;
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
