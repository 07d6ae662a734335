// The boards a contest can be shown as: every team, or the teams of one of its groups (a
// region, a division), ranked among themselves. --group chooses one by its name or id (a
// hidden group too); `g` in the view goes through them: every team, then each group that is
// not hidden and has teams, by name. Pure functions of the contest, so that tables of cases
// test them.
#ifndef STANDINGS_APP_BOARDS_H_
#define STANDINGS_APP_BOARDS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contest/contest.h"

// A board: kAllTeams, or the index of a group in Contest::groups.
inline constexpr int64_t kAllTeams = -1;

// The group `text` names: the first whose name is exactly `text`, else the first whose id
// is, else the first whose name is `text` but for the case of ASCII letters; none when no
// group is so named.
std::optional<uint32_t> groupNamed(const Contest& contest, std::string_view text);

// The usage error of a --group that names no group, without "standings: " before it: the
// text given and the groups there are, by name, as the other options' errors list their
// values.
std::string unknownGroupError(const Contest& contest, std::string_view text);

// The teams on `board`, as StandingsEngine::setBoardTeams and RevealOptions::onBoard take
// them: a non-zero mark by team; empty for every team.
std::vector<uint8_t> boardTeams(const Contest& contest, int64_t board);

// The boards `g` goes through, in its order, from kAllTeams: then each group that is not
// hidden and has teams, by name (byte by byte; equal names by their order in the contest).
// A board `start` that is none of those (a hidden group, one without teams) has its place
// among them by name, so that `g` comes back to it.
std::vector<int64_t> boardCycle(const Contest& contest, int64_t start = kAllTeams);

// The board's name as the view's title adds it: the group's name; empty for every team.
std::string boardName(const Contest& contest, int64_t board);

#endif  // STANDINGS_APP_BOARDS_H_
