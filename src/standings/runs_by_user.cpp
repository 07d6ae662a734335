#include "standings/runs_by_user.h"

#include "standings/standings_computation.h"
#include "state/contest_state.h"

namespace {

// Flipping it makes unsigned order the order of signed ids.
constexpr uint32_t kSignBit = uint32_t{1} << 31;

// A counted run while the table is sorted: the user id with its sign bit flipped, so that
// unsigned order is the ids' order, and the position with kAccepted.
struct Keyed {
  uint32_t key;
  uint32_t position;
};

// Sorts by key, keeping file order among equal keys: a stable radix sort on 16 bits at a time,
// a few passes over the runs where a comparison sort would take many. A pass that would put
// everything in one bucket (ids below 65536 agree in their high half) is left out.
void sortByKey(std::vector<Keyed>& keyed) {
  std::vector<Keyed> sorted(keyed.size());
  for (int shift : {0, 16}) {
    std::vector<size_t> start((size_t{1} << 16) + 1, 0);
    for (const Keyed& item : keyed) ++start[((item.key >> shift) & 0xffff) + 1];
    bool oneBucket = false;
    for (size_t count : start) oneBucket = oneBucket || count == keyed.size();
    if (oneBucket) continue;
    for (size_t digit = 1; digit < start.size(); ++digit) start[digit] += start[digit - 1];
    for (const Keyed& item : keyed) sorted[start[(item.key >> shift) & 0xffff]++] = item;
    keyed.swap(sorted);
  }
}

}  // namespace

void RunsByUser::update(const std::vector<Run>& runs, int32_t problemCount) {
  if (builtFrom_ == runs.data() && builtRunCount_ == runs.size() &&
      builtProblemCount_ == problemCount) {
    return;
  }
  builtFrom_ = runs.data();
  builtRunCount_ = runs.size();
  builtProblemCount_ = problemCount;

  std::vector<Keyed> keyed;
  keyed.reserve(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    VerdictClass verdictClass = classifyVerdict(run.verdict);
    if (verdictClass == VerdictClass::kNotCounted) continue;
    if (run.problem < 0 || run.problem >= problemCount) continue;
    uint32_t accepted = verdictClass == VerdictClass::kAcceptance ? kAccepted : 0;
    keyed.push_back({static_cast<uint32_t>(run.userId) ^ kSignBit,
                     static_cast<uint32_t>(i) | accepted});
  }
  sortByKey(keyed);

  entries_.clear();
  groups_.clear();
  entries_.reserve(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (i > 0 && keyed[i].key != keyed[i - 1].key) {
      groups_.push_back({static_cast<int32_t>(keyed[i - 1].key ^ kSignBit),
                         static_cast<uint32_t>(i)});
    }
    const Run& run = runs[keyed[i].position & ~kAccepted];
    bool accepted = (keyed[i].position & kAccepted) != 0;
    entries_.push_back({keyed[i].position, run.problem, accepted ? acceptanceMinute(run.time) : 0});
  }
  if (!keyed.empty()) {
    groups_.push_back({static_cast<int32_t>(keyed.back().key ^ kSignBit),
                       static_cast<uint32_t>(keyed.size())});
  }
}
