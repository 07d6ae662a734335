#include "view/board_marks.h"

#include <algorithm>

namespace {

// How far a team went from `before` to `after`: a rank falling is a move up.
int32_t moved(const std::vector<int32_t>& before, const std::vector<int32_t>& after, size_t team) {
  if (team >= before.size() || before[team] == 0 || after[team] == 0) return 0;
  return static_cast<int32_t>(int64_t{before[team]} - int64_t{after[team]});
}

std::vector<int32_t> movesBetween(const std::vector<int32_t>& before,
                                  const std::vector<int32_t>& after) {
  std::vector<int32_t> moves(after.size(), 0);
  for (size_t team = 0; team < after.size(); ++team) moves[team] = moved(before, after, team);
  return moves;
}

// The display columns of a count after its sign.
uint32_t digits(int64_t count) {
  uint32_t columns = 1;
  for (; count >= 10; count /= 10) ++columns;
  return columns;
}

// The first solves, the solved counts and the widest cells of `board`, in one pass.
void markCells(const Standings& board, BoardMarks& marks) {
  const auto problems = static_cast<size_t>(std::max(board.problemCount, 0));
  marks.solved.assign(problems, 0);
  marks.firstSolver.assign(problems, -1);
  // The largest count a cell shows after its sign, by problem; -1 while every cell is "."
  std::vector<int64_t> largest(problems, -1);
  for (const StandingsRow& row : board.rows) {
    const Cell* cells = board.cellsOf(row.team);
    for (size_t p = 0; p < problems; ++p) {
      const Cell& cell = cells[p];
      marks.solved[p] += static_cast<int32_t>(cell.solved == 1 && cell.pending == 0);
      const int64_t count = cell.pending != 0       ? cell.pending
                            : cell.solved == 1      ? (cell.rejectCount == 0 ? -1 : cell.rejectCount)
                            : cell.acceptMinute != -1 ? cell.rejectCount
                                                      : -1;
      largest[p] = std::max(largest[p], count);
    }
  }
  marks.widestCell.assign(problems, 1);
  for (size_t p = 0; p < problems; ++p) {
    if (largest[p] >= 0) marks.widestCell[p] = 1 + digits(largest[p]);
    if (p >= board.firstSolves.size() || !board.firstSolves[p].present) continue;
    const uint32_t team = board.firstSolves[p].team;
    const Cell& cell = board.cell(team, static_cast<int32_t>(p));
    if (cell.solved == 1 && cell.pending == 0) marks.firstSolver[p] = team;
  }
}

}  // namespace

std::vector<int32_t> ranksByTeam(const Standings& standings) {
  uint32_t teams = 0;
  for (const StandingsRow& row : standings.rows) teams = std::max(teams, row.team + 1);
  std::vector<int32_t> ranks(teams, 0);
  for (const StandingsRow& row : standings.rows) ranks[row.team] = row.rank;
  return ranks;
}

BoardMarks markBoard(const Contest& /*contest*/, const std::vector<int32_t>& before,
                     const Standings& after, int64_t lastTeam) {
  BoardMarks marks;
  if (!before.empty()) marks.moves = movesBetween(before, ranksByTeam(after));
  marks.lastTeam = lastTeam;
  markCells(after, marks);
  return marks;
}

BoardMarks markBoard(const Contest& contest, const Standings& before, const Standings& after,
                     int64_t lastTeam) {
  return markBoard(contest, ranksByTeam(before), after, lastTeam);
}

void BoardMarker::start(const Contest& contest, const Standings& board, int64_t lastTeam) {
  ranks_ = ranksByTeam(board);
  movedAt_.assign(ranks_.size(), 0);
  marks_ = markBoard(contest, std::vector<int32_t>(), board, lastTeam);
}

void BoardMarker::step(const Contest& contest, const Standings& board, int64_t lastTeam) {
  std::vector<int32_t> after = ranksByTeam(board);
  marks_ = markBoard(contest, std::vector<int32_t>(), board, lastTeam);
  marks_.moves = movesBetween(ranks_, after);
  movedAt_.assign(after.size(), 0);
  ranks_ = std::move(after);
}

void BoardMarker::beat(const Contest& contest, const Standings& board, int64_t lastTeam,
                       int64_t nowMs, int64_t holdMs) {
  std::vector<int32_t> after = ranksByTeam(board);
  std::vector<int32_t> moves = std::move(marks_.moves);
  marks_ = markBoard(contest, std::vector<int32_t>(), board, lastTeam);
  moves.resize(after.size(), 0);
  movedAt_.resize(after.size(), 0);
  for (size_t team = 0; team < after.size(); ++team) {
    const bool fresh = moves[team] != 0 && nowMs - movedAt_[team] < holdMs;
    const int32_t move = moved(ranks_, after, team);
    if (move != 0) {
      moves[team] = (fresh ? moves[team] : 0) + move;
      movedAt_[team] = nowMs;
    } else if (!fresh) {
      moves[team] = 0;
    }
  }
  marks_.moves = std::move(moves);
  ranks_ = std::move(after);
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
