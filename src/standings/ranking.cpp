#include "standings/ranking.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "state/copy_bytes.h"

namespace {

// The first eight bytes of a name as one number, byte by byte from the highest, padded with
// zeros: where two of them differ, they are in the order of the names, a name that ends
// first coming first; only where they are equal do the names decide. The first screen sorts
// every team by name, and most names differ within eight bytes.
inline uint64_t leadingBytes(std::string_view name) {
  unsigned char bytes[8] = {};
  copyBytes(reinterpret_cast<char*>(bytes), name.data(), std::min<size_t>(name.size(), 8));
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint64_t word;
  std::memcpy(&word, bytes, 8);
  return __builtin_bswap64(word);
#else
  uint64_t key = 0;
  for (unsigned char byte : bytes) key = key << 8 | byte;
  return key;
#endif
}

bool nameBefore(std::string_view a, std::string_view b) {
  const uint64_t leadA = leadingBytes(a);
  const uint64_t leadB = leadingBytes(b);
  if (leadA != leadB) return leadA < leadB;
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

// How many teams do not strictly precede the next, counting no further than `enough`.
size_t disorder(const TeamList& teams, size_t enough) {
  size_t count = 0;
  for (size_t i = 1; i < teams.size() && count < enough; ++i) {
    if (!teamPrecedes(teams[i - 1], teams[i])) ++count;
  }
  return count;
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

// What the order compares of a team, gathered where a sort finds it at once: the name's
// first eight bytes settle most comparisons without a look at the team (the first screen
// sorts every team by name).
struct SortKey {
  int32_t solvedCount;
  int32_t penalty;
  uint64_t leading;
  uint32_t position;
};

// Sorts `order` into ranking order with std::sort, from scratch. The comparisons are those
// of teamPrecedes, in the same sequence, so the teams come out in the very order that
// std::sort of the teams themselves gives them, ties included.
void fullSort(const TeamList& teams, std::vector<uint32_t>& order) {
  std::vector<SortKey, BulkAllocator<SortKey>> keys(teams.size());
  for (size_t i = 0; i < teams.size(); ++i) {
    const Team& team = teams[i];
    keys[i] = {team.solvedCount, team.penalty, leadingBytes(team.name), static_cast<uint32_t>(i)};
  }
  std::sort(keys.begin(), keys.end(), [&teams](const SortKey& a, const SortKey& b) {
    if (a.solvedCount != b.solvedCount) return a.solvedCount > b.solvedCount;
    if (a.penalty != b.penalty) return a.penalty < b.penalty;
    if (a.leading != b.leading) return a.leading < b.leading;
    return nameBefore(teams[a.position].name, teams[b.position].name);
  });
  for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].position;
}

}  // namespace

// The screen sorts at every redraw, and between two redraws a step changes the totals of one
// team at most, so the order is nearly right: an insertion sort puts it right in about one
// pass where std::sort takes a full sort. When no two teams tie on all three keys, every
// sort gives the same order, so the quick way is taken then; with such ties the order among
// them is whatever std::sort makes of it, as it always was, so std::sort does that sort.
// It sorts positions rather than the teams themselves: the same comparisons give the same
// moves, of four bytes instead of a team's record, and the teams then move once each.
void sortTeams(ContestState& state) {
  TeamList& teams = state.teams;
  // A step moves a team or two; far more out of place (the teams as loaded, in file order)
  // is no work for an insertion sort.
  const size_t manyOutOfPlace = 64 + teams.size() / 64;
  const size_t outOfPlace = disorder(teams, manyOutOfPlace);
  if (outOfPlace == 0) return;
  std::vector<uint32_t> order(teams.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  if (outOfPlace == manyOutOfPlace || !insertionSort(teams, order, 4 * teams.size()) ||
      !strictlyOrdered(teams, order)) {
    fullSort(teams, order);
  }
  permute(teams, order);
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
