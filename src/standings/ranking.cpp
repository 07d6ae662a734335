#include "standings/ranking.h"

#include <algorithm>
#include <cstring>

namespace {

bool nameBefore(const std::string& a, const std::string& b) {
  // memcmp compares unsigned bytes, which is the order wanted here whatever the sign of char.
  size_t common = std::min(a.size(), b.size());
  int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  return order != 0 ? order < 0 : a.size() < b.size();
}

}  // namespace

bool teamPrecedes(const Team& a, const Team& b) {
  if (a.solvedCount != b.solvedCount) return a.solvedCount > b.solvedCount;
  if (a.penalty != b.penalty) return a.penalty < b.penalty;
  return nameBefore(a.name, b.name);
}

namespace {

// True when every team strictly precedes the next: the order is then the only one that
// sorts them, so any sort would leave or put them exactly so.
bool strictlyOrdered(const TeamList& teams, const std::vector<uint32_t>& order) {
  for (size_t i = 1; i < order.size(); ++i) {
    if (!teamPrecedes(teams[order[i - 1]], teams[order[i]])) return false;
  }
  return true;
}

// Insertion sort of positions into `teams`, for an order that is nearly right already; false,
// with `order` unsorted, once it has moved more than `budget` positions.
bool insertionSort(const TeamList& teams, std::vector<uint32_t>& order, size_t budget) {
  for (size_t i = 1; i < order.size(); ++i) {
    const uint32_t moving = order[i];
    size_t j = i;
    for (; j > 0 && teamPrecedes(teams[moving], teams[order[j - 1]]); --j) {
      if (budget-- == 0) return false;
      order[j] = order[j - 1];
    }
    order[j] = moving;
  }
  return true;
}

// Puts teams[order[i]] at position i, moving each team that changes place once (plus one
// move per cycle), where a new vector would cost a fresh allocation at every redraw.
void permute(TeamList& teams, std::vector<uint32_t>& order) {
  for (size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    Team held = std::move(teams[start]);
    size_t to = start;
    while (order[to] != start) {
      const size_t from = order[to];
      teams[to] = std::move(teams[from]);
      order[to] = static_cast<uint32_t>(to);
      to = from;
    }
    teams[to] = std::move(held);
    order[to] = static_cast<uint32_t>(to);
  }
}

}  // namespace

// The screen sorts at every redraw, and between two redraws a step changes the totals of one
// team at most, so the order is nearly right: an insertion sort puts it right in about one
// pass where std::sort takes a full sort. When no two teams tie on all three keys, every
// sort gives the same order, so the quick way is taken then; with such ties the order among
// them is whatever std::sort makes of it, as it always was, so std::sort does that sort.
void sortTeams(ContestState& state) {
  TeamList& teams = state.teams;
  std::vector<uint32_t> order(teams.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  if (strictlyOrdered(teams, order)) return;
  if (insertionSort(teams, order, 4 * teams.size()) && strictlyOrdered(teams, order)) {
    permute(teams, order);
    return;
  }
  std::sort(teams.begin(), teams.end(), teamPrecedes);
}

int32_t competitionRank(const TeamList& sorted, size_t row, int32_t rankAbove) {
  if (row == 0) return 1;
  const Team& above = sorted[row - 1];
  const Team& team = sorted[row];
  if (team.solvedCount != above.solvedCount || team.penalty != above.penalty) {
    return static_cast<int32_t>(row + 1);
  }
  return rankAbove;
}
