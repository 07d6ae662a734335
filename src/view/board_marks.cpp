#include "view/board_marks.h"

#include <algorithm>

std::vector<int32_t> ranksByTeam(const Standings& standings) {
  std::vector<int32_t> ranks(standings.rows.size(), 0);
  for (const StandingsRow& row : standings.rows) {
    if (row.team < ranks.size()) ranks[row.team] = row.rank;
  }
  return ranks;
}

namespace {

// How far a team went from `before` to `after`: a rank falling is a move up.
int32_t moved(const std::vector<int32_t>& before, const std::vector<int32_t>& after, size_t team) {
  if (team >= before.size()) return 0;
  return static_cast<int32_t>(int64_t{before[team]} - int64_t{after[team]});
}

}  // namespace

void MoveMarks::step(const std::vector<int32_t>& before, const std::vector<int32_t>& after) {
  moves_.assign(after.size(), 0);
  movedAt_.assign(after.size(), 0);
  for (size_t team = 0; team < after.size(); ++team) moves_[team] = moved(before, after, team);
}

void MoveMarks::beat(const std::vector<int32_t>& before, const std::vector<int32_t>& after,
                     int64_t nowMs, int64_t holdMs) {
  moves_.resize(after.size(), 0);
  movedAt_.resize(after.size(), 0);
  for (size_t team = 0; team < after.size(); ++team) {
    const bool fresh = moves_[team] != 0 && nowMs - movedAt_[team] < holdMs;
    const int32_t move = moved(before, after, team);
    if (move != 0) {
      moves_[team] = (fresh ? moves_[team] : 0) + move;
      movedAt_[team] = nowMs;
    } else if (!fresh) {
      moves_[team] = 0;
    }
  }
}

std::vector<int32_t> solvedCounts(const Standings& standings) {
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  std::vector<int32_t> counts(problems, 0);
  if (problems == 0) return counts;
  for (const StandingsRow& row : standings.rows) {
    const Cell* cells = standings.cellsOf(row.team);
    for (size_t p = 0; p < problems; ++p) {
      counts[p] += static_cast<int32_t>(cells[p].solved == 1 && cells[p].pending == 0);
    }
  }
  return counts;
}

int64_t teamOfLastRun(const Contest& contest, const Standings& standings, int32_t cursor) {
  if (cursor <= 0 || static_cast<size_t>(cursor) > contest.runs.size()) return -1;
  const auto run = static_cast<uint32_t>(cursor - 1);
  if (standings.lastSubmit.present && standings.lastSubmit.run == run) {
    return standings.lastSubmit.team;
  }
  // Not counted (a compile error, say): the team its id names, as the board stands now.
  const int32_t userId = contest.runs[run].userId;
  for (const StandingsRow& row : standings.rows) {
    if (row.team < contest.teams.size() && contest.teams[row.team].userId == userId) {
      return row.team;
    }
  }
  return -1;
}
