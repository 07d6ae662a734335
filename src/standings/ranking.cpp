#include "standings/ranking.h"

#include <algorithm>
#include <cstring>

namespace {

bool nameBefore(std::string_view a, std::string_view b) {
  // memcmp compares unsigned bytes, which is the order wanted here whatever the sign of char.
  size_t common = std::min(a.size(), b.size());
  int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  return order != 0 ? order < 0 : a.size() < b.size();
}

struct Keys {
  const TeamList& teams;
  const BulkVector<TeamTotals>& totals;
  const Rules& rules;
  bool precedes(uint32_t a, uint32_t b) const {
    return teamPrecedes(totals[a], teams[a].name, totals[b], teams[b].name, rules);
  }
};

// True when every team strictly precedes the next: the order is then the only one that
// sorts them, so any sort would leave or put them exactly so.
bool strictlyOrdered(const Keys& keys, const TeamOrder& order) {
  for (size_t i = 1; i < order.size(); ++i) {
    if (!keys.precedes(order[i - 1], order[i])) return false;
  }
  return true;
}

// How many teams do not strictly precede the next, counting no further than `enough`.
size_t disorder(const Keys& keys, const TeamOrder& order, size_t enough) {
  size_t count = 0;
  for (size_t i = 1; i < order.size() && count < enough; ++i) {
    if (!keys.precedes(order[i - 1], order[i])) ++count;
  }
  return count;
}

// Insertion sort for an order that is nearly right already; false, with `order` unsorted,
// once it has moved more than `budget` places.
bool insertionSort(const Keys& keys, TeamOrder& order, size_t budget) {
  for (size_t i = 1; i < order.size(); ++i) {
    const uint32_t moving = order[i];
    size_t j = i;
    for (; j > 0 && keys.precedes(moving, order[j - 1]); --j) {
      if (budget-- == 0) return false;
      order[j] = order[j - 1];
    }
    order[j] = moving;
  }
  return true;
}

// What the order compares of a team, gathered where a sort finds it at once.
struct SortKey {
  TeamTotals totals;
  uint32_t team;
};

// Sorts with std::sort, from scratch, over keys made in the order given: the comparisons are
// those of teamPrecedes, so ties come out as std::sort leaves them from that order.
void fullSort(const Keys& keys, TeamOrder& order) {
  std::vector<SortKey, BulkAllocator<SortKey>> sortKeys(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const uint32_t team = order[i];
    sortKeys[i] = {keys.totals[team], team};
  }
  const Rules& rules = keys.rules;
  std::sort(sortKeys.begin(), sortKeys.end(), [&keys, &rules](const SortKey& a, const SortKey& b) {
    if (const int byTotals = compareTotals(a.totals, b.totals, rules)) return byTotals < 0;
    return nameBefore(keys.teams[a.team].name, keys.teams[b.team].name);
  });
  for (size_t i = 0; i < sortKeys.size(); ++i) order[i] = sortKeys[i].team;
}

}  // namespace

int compareTotals(const TeamTotals& a, const TeamTotals& b, const Rules& rules) {
  if (a.solvedCount != b.solvedCount) return a.solvedCount > b.solvedCount ? -1 : 1;
  if (a.penalty != b.penalty) return a.penalty < b.penalty ? -1 : 1;
  if (rules.tieOnLastAcceptance && a.lastAccept != b.lastAccept) {
    return a.lastAccept < b.lastAccept ? -1 : 1;
  }
  return 0;
}

bool teamPrecedes(const TeamTotals& a, std::string_view nameA, const TeamTotals& b,
                  std::string_view nameB, const Rules& rules) {
  if (const int byTotals = compareTotals(a, b, rules)) return byTotals < 0;
  return nameBefore(nameA, nameB);
}

// The order is sorted at every step, and a step changes the totals of one team at most, so
// it is nearly right: an insertion sort puts it right in about one pass where std::sort
// takes a full sort. When no two teams tie on every key, every sort gives the same order,
// so the quick way is taken then; with such ties the order among them is whatever std::sort
// makes of it, so std::sort does that sort.
void sortTeams(TeamOrder& order, const TeamList& teams, const BulkVector<TeamTotals>& totals,
               const Rules& rules) {
  const Keys keys{teams, totals, rules};
  // A step moves a team or two; far more out of place (the teams as loaded, in file order)
  // is no work for an insertion sort.
  const size_t manyOutOfPlace = 64 + order.size() / 64;
  const size_t outOfPlace = disorder(keys, order, manyOutOfPlace);
  if (outOfPlace == 0) return;
  const TeamOrder given = order;
  if (outOfPlace == manyOutOfPlace || !insertionSort(keys, order, 4 * order.size()) ||
      !strictlyOrdered(keys, order)) {
    order = given;
    fullSort(keys, order);
  }
}
