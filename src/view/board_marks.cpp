#include "view/board_marks.h"

#include <algorithm>

namespace {

bool twins(const Contest& contest, const StandingsRow& a, const StandingsRow& b) {
  return a.rank == b.rank && a.solvedCount == b.solvedCount && a.penalty == b.penalty &&
         a.lastAccept == b.lastAccept && contest.teams[a.team].name == contest.teams[b.team].name;
}

// The display columns of a count after its sign.
uint32_t digits(int64_t count) {
  uint32_t columns = 1;
  for (; count >= 10; count /= 10) ++columns;
  return columns;
}

// The count a cell shows after its sign; -1 for "." and a plain "+".
int64_t shownCount(const Cell& cell) {
  if (cell.pending != 0) return cell.pending;
  if (cell.solved == 1) return cell.rejectCount == 0 ? -1 : cell.rejectCount;
  return cell.acceptMinute != -1 ? cell.rejectCount : -1;
}

// The first solves, the solved counts and the widest cells of `board`, in one pass over the
// cells of the teams it lists, in the order they lie in memory: taken in board order, every
// team's cells would be a wait for memory.
void markCells(const Standings& board, BoardMarks& marks) {
  const auto problems = static_cast<size_t>(std::max(board.problemCount, 0));
  marks.solved.assign(problems, 0);
  marks.firstSolver.assign(problems, -1);
  marks.widestCell.assign(problems, 1);
  if (problems == 0) return;
  const size_t teams = board.cells.size() / problems;
  std::vector<uint8_t> listed(teams, 0);
  for (const StandingsRow& row : board.rows) {
    if (row.team < teams) listed[row.team] = 1;
  }
  // The largest count a cell shows after its sign, by problem; -1 while every cell is "."
  std::vector<int64_t> largest(problems, -1);
  for (size_t team = 0; team < teams; ++team) {
    if (listed[team] == 0) continue;
    const Cell* cells = board.cells.data() + team * problems;
    for (size_t p = 0; p < problems; ++p) {
      const Cell& cell = cells[p];
      marks.solved[p] += static_cast<int32_t>(cell.solved == 1 && cell.pending == 0);
      largest[p] = std::max(largest[p], shownCount(cell));
    }
  }
  for (size_t p = 0; p < problems; ++p) {
    if (largest[p] >= 0) marks.widestCell[p] = 1 + digits(largest[p]);
    if (p >= board.firstSolves.size() || !board.firstSolves[p].present) continue;
    const uint32_t team = board.firstSolves[p].team;
    if (team >= teams) continue;
    const Cell& cell = board.cell(team, static_cast<int32_t>(p));
    if (cell.solved == 1 && cell.pending == 0) marks.firstSolver[p] = team;
  }
}

}  // namespace

BoardPositions positionsOf(const Contest& contest, const Standings& standings) {
  const BulkVector<StandingsRow>& rows = standings.rows;
  uint32_t teams = 0;
  for (const StandingsRow& row : rows) teams = std::max(teams, row.team + 1);
  BoardPositions positions;
  positions.place.assign(teams, kOffBoard);
  positions.rank.assign(teams, 0);
  std::vector<uint32_t> run;
  for (size_t first = 0; first < rows.size();) {
    size_t end = first + 1;
    while (end < rows.size() && twins(contest, rows[first], rows[end])) ++end;
    run.clear();
    for (size_t row = first; row < end; ++row) run.push_back(rows[row].team);
    std::sort(run.begin(), run.end());
    for (size_t i = 0; i < run.size(); ++i) {
      positions.place[run[i]] = static_cast<uint32_t>(first + i);
      positions.rank[run[i]] = rows[first].rank;
    }
    first = end;
  }
  return positions;
}

std::vector<int32_t> movesBetween(const BoardPositions& before, const BoardPositions& after) {
  const size_t teams = after.place.size();
  std::vector<int32_t> moves(teams, 0);
  // The teams on both boards, in the order of the board before.
  std::vector<uint32_t> byPlace(before.place.size(), kOffBoard);
  for (uint32_t team = 0; team < teams && team < before.place.size(); ++team) {
    if (before.place[team] != kOffBoard && after.place[team] != kOffBoard) {
      byPlace[before.place[team]] = team;
    }
  }
  std::vector<uint32_t> order;
  order.reserve(byPlace.size());
  for (const uint32_t team : byPlace) {
    if (team != kOffBoard) order.push_back(team);
  }
  // A team was passed when a team below it before stands above it now: the highest place
  // now of the teams below it before is above its own. It passed a team when the lowest
  // place now of the teams above it before is below its own.
  std::vector<uint8_t> passed(order.size(), 0);
  uint32_t highestBelow = kOffBoard;
  for (size_t i = order.size(); i-- > 0;) {
    passed[i] = highestBelow < after.place[order[i]];
    highestBelow = std::min(highestBelow, after.place[order[i]]);
  }
  int64_t lowestAbove = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    const uint32_t team = order[i];
    const bool passedOne = lowestAbove > int64_t{after.place[team]};
    lowestAbove = std::max<int64_t>(lowestAbove, after.place[team]);
    const int64_t move = int64_t{before.rank[team]} - int64_t{after.rank[team]};
    if ((move < 0 && passed[i] != 0) || (move > 0 && passedOne)) {
      moves[team] = static_cast<int32_t>(move);
    }
  }
  return moves;
}

BoardMarks markBoard(const Contest& contest, const BoardPositions& before, const Standings& after,
                     int64_t lastTeam) {
  BoardMarks marks;
  if (!before.place.empty()) marks.moves = movesBetween(before, positionsOf(contest, after));
  marks.lastTeam = lastTeam;
  markCells(after, marks);
  return marks;
}

BoardMarks markBoard(const Contest& contest, const Standings& before, const Standings& after,
                     int64_t lastTeam) {
  return markBoard(contest, positionsOf(contest, before), after, lastTeam);
}

void BoardMarker::start(const Contest& contest, const Standings& board, int64_t lastTeam) {
  positions_ = positionsOf(contest, board);
  movedAt_.assign(positions_.place.size(), 0);
  marks_ = markBoard(contest, BoardPositions(), board, lastTeam);
}

void BoardMarker::step(const Contest& contest, const Standings& board, int64_t lastTeam) {
  BoardPositions after = positionsOf(contest, board);
  marks_ = markBoard(contest, BoardPositions(), board, lastTeam);
  marks_.moves = movesBetween(positions_, after);
  movedAt_.assign(after.place.size(), 0);
  positions_ = std::move(after);
}

void BoardMarker::beat(const Contest& contest, const Standings& board, int64_t lastTeam,
                       int64_t nowMs, int64_t holdMs) {
  BoardPositions after = positionsOf(contest, board);
  const std::vector<int32_t> moved = movesBetween(positions_, after);
  std::vector<int32_t> moves = std::move(marks_.moves);
  marks_ = markBoard(contest, BoardPositions(), board, lastTeam);
  moves.resize(moved.size(), 0);
  movedAt_.resize(moved.size(), 0);
  for (size_t team = 0; team < moved.size(); ++team) {
    const bool fresh = moves[team] != 0 && nowMs - movedAt_[team] < holdMs;
    if (moved[team] != 0) {
      moves[team] = (fresh ? moves[team] : 0) + moved[team];
      movedAt_[team] = nowMs;
    } else if (!fresh) {
      moves[team] = 0;
    }
  }
  marks_.moves = std::move(moves);
  positions_ = std::move(after);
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
