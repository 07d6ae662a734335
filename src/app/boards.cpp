/*
 * Finds the group a user names for --group and explains an unknown name by listing the choices. It
 * also works out the teams a board holds, the order the boards cycle in, and a board's name. A
 * board is a group index; a negative value such as kAllTeams stands for every team. groupsByName
 * gives one byte-order listing, and both the error message and the cycle use it.
 */
#include "app/boards.h"

#include <algorithm>

#include "app/message_text.h"

namespace {

// A message lists at most this many groups: a feed can name thousands, and the line is for
// a reader.
constexpr size_t kListedGroups = 40;

// Only ASCII letters fold. Other bytes, such as UTF-8 letters, must match exactly.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameButCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// The groups by name, byte by byte; equal names in the contest's order.
std::vector<uint32_t> groupsByName(const Contest& contest) {
  std::vector<uint32_t> order(contest.groups.size());
  for (size_t g = 0; g < order.size(); ++g) order[g] = static_cast<uint32_t>(g);
  // The sort is stable, so equal names keep the contest's order.
  std::stable_sort(order.begin(), order.end(), [&contest](uint32_t a, uint32_t b) {
    return contest.groups[a].name < contest.groups[b].name;
  });
  return order;
}

}  // namespace

// Exact name wins over id, and id wins over a case-blind name. Within each pass the first group in
// contest order wins, so a group's name beats another group's id.
std::optional<uint32_t> groupNamed(const Contest& contest, std::string_view text) {
  const std::vector<TeamGroup>& groups = contest.groups;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].name == text) return static_cast<uint32_t>(g);
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].id == text) return static_cast<uint32_t>(g);
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    if (sameButCase(groups[g].name, text)) return static_cast<uint32_t>(g);
  }
  return std::nullopt;
}

std::string unknownGroupError(const Contest& contest, std::string_view text) {
  std::string error = "unknown group '" + messageText(text) + "' for '--group': ";
  if (contest.groups.empty()) return error + "the contest has no groups";
  const std::vector<uint32_t> order = groupsByName(contest);
  const size_t listed = std::min(order.size(), kListedGroups);
  error += "give ";
  for (size_t i = 0; i < listed; ++i) {
    // " or " comes before the last name only when every group is listed. With three groups this
    // gives 'A', 'B' or 'C'. With 50 groups, 40 names are joined by commas and followed by " or
    // one of 10 more".
    if (i > 0) error += i + 1 == listed && listed == order.size() ? " or " : ", ";
    error += "'" + messageText(contest.groups[order[i]].name) + "'";
  }
  if (listed < order.size()) {
    error += " or one of " + std::to_string(order.size() - listed) + " more";
  }
  return error + " (a name or an id)";
}

std::vector<uint8_t> boardTeams(const Contest& contest, int64_t board) {
  // A negative board gives an empty vector, not a mark per team.
  if (board < 0) return {};
  std::vector<uint8_t> marks(contest.teams.size(), 0);
  for (size_t team = 0; team < marks.size(); ++team) {
    const std::vector<uint32_t>& groups = contest.groupsOf(static_cast<uint32_t>(team));
    marks[team] = std::find(groups.begin(), groups.end(), static_cast<uint32_t>(board)) !=
                          groups.end()
                      ? 1
                      : 0;
  }
  return marks;
}

std::vector<int64_t> boardCycle(const Contest& contest, int64_t start) {
  std::vector<uint8_t> hasTeams(contest.groups.size(), 0);
  for (size_t team = 0; team < contest.teams.size(); ++team) {
    for (const uint32_t group : contest.groupsOf(static_cast<uint32_t>(team))) {
      // A group index beyond the contest's groups is ignored.
      if (group < hasTeams.size()) hasTeams[group] = 1;
    }
  }
  // The every-team board comes first, then the groups by name. Hidden groups and groups without
  // teams are left out, except the starting board, so that cycling can come back to it.
  std::vector<int64_t> cycle{kAllTeams};
  for (const uint32_t group : groupsByName(contest)) {
    const bool shown = hasTeams[group] != 0 && !contest.groups[group].hidden;
    if (shown || int64_t{group} == start) cycle.push_back(group);
  }
  return cycle;
}

std::string boardName(const Contest& contest, int64_t board) {
  // A negative or out-of-range board has an empty name.
  if (board < 0 || static_cast<size_t>(board) >= contest.groups.size()) return std::string();
  return contest.groups[static_cast<size_t>(board)].name;
}
