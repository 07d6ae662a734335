/*
 * Checks possibleRanks against an exhaustive search on small random frozen boards. possibleRanks
 * takes each team's totals as they stand, plus its totals had every pending cell been accepted on
 * its first pending run. totalsOf turns a board row and one chosen outcome per cell into
 * TeamTotals through setOutcome and addSolved. bruteForce tries every outcome of every pending
 * cell, ranks all teams at each full choice and keeps each team's best and worst rank.
 */
#include "standings/possible_ranks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "standings/ranking.h"

namespace {

// A cell of a board in a freeze: solved or not, its counted rejections, and the minutes of its
// runs whose outcome is not known yet.
struct BoardCell {
  bool solved = false;
  int32_t minute = 0;
  int32_t rejections = 0;
  std::vector<int32_t> pending;
};

// An outcome of a pending cell: -1 none of its runs accepted, else the one that was.
TeamTotals totalsOf(const std::vector<BoardCell>& cells, const std::vector<int>& outcome,
                    const Rules& rules) {
  TeamScore score;
  for (size_t p = 0; p < cells.size(); ++p) {
    Cell cell;
    const BoardCell& given = cells[p];
    if (given.solved) {
      setOutcome(cell, CellOutcome{true, given.minute, given.rejections});
    } else if (outcome[p] >= 0) {
      // Outcome k means the runs before pending[k] were rejected: with 1 rejection and k = 2, the
      // cell is solved at pending[2] after 3 rejections.
      const auto k = static_cast<size_t>(outcome[p]);
      setOutcome(cell, CellOutcome{true, given.pending[k], given.rejections + outcome[p]});
    }
    // Only solved cells reach the score, so the rejections of an unsolved cell add no penalty.
    if (cell.solved != 0) addSolved(score, cell, rules);
  }
  return score.totals();
}

// Over every outcome of every pending cell, each team's best and worst competition rank.
std::vector<RankRange> bruteForce(const std::vector<std::vector<BoardCell>>& board,
                                  const Rules& rules) {
  // Solved cells and cells with no pending runs have one outcome only and stay out of the search.
  std::vector<std::pair<size_t, size_t>> pendingCells;
  for (size_t t = 0; t < board.size(); ++t) {
    for (size_t p = 0; p < board[t].size(); ++p) {
      if (!board[t][p].solved && !board[t][p].pending.empty()) pendingCells.emplace_back(t, p);
    }
  }
  std::vector<std::vector<int>> outcome(board.size());
  for (size_t t = 0; t < board.size(); ++t) outcome[t].assign(board[t].size(), -1);
  // best starts at INT32_MAX and worst at 0, so the first full choice sets both.
  std::vector<RankRange> ranges(board.size(), RankRange{INT32_MAX, 0});
  std::function<void(size_t)> choose = [&](size_t next) {
    if (next == pendingCells.size()) {
      std::vector<TeamTotals> totals;
      for (size_t t = 0; t < board.size(); ++t)
        totals.push_back(totalsOf(board[t], outcome[t], rules));
      for (size_t t = 0; t < board.size(); ++t) {
        // Competition rank is 1 plus the teams that compare strictly ahead. Tied teams, and the
        // team itself, add nothing, so ties share a rank and the next rank is skipped.
        int32_t rank = 1;
        for (size_t u = 0; u < board.size(); ++u) {
          if (compareTotals(totals[u], totals[t], rules) < 0) ++rank;
        }
        ranges[t].best = std::min(ranges[t].best, rank);
        ranges[t].worst = std::max(ranges[t].worst, rank);
      }
      return;
    }
    const auto [t, p] = pendingCells[next];
    // k = -1 is the outcome in which none of the cell's runs is accepted.
    for (int k = -1; k < static_cast<int>(board[t][p].pending.size()); ++k) {
      outcome[t][p] = k;
      choose(next + 1);
    }
    outcome[t][p] = -1;
  };
  choose(0);
  return ranges;
}

std::string text(const std::vector<RankRange>& ranges) {
  std::string out;
  for (const RankRange& range : ranges) {
    out += std::to_string(range.best) + "-" + std::to_string(range.worst) + " ";
  }
  return out;
}

TEST(PossibleRanks, AgreeWithEveryOutcomeOfSmallBoards) {
  std::mt19937 random(99);
  for (int round = 0; round < 400; ++round) {
    Rules rules;
    // Rounds alternate whether the last acceptance breaks ties and whether a rejection costs 20 or
    // 1, so every combination is covered.
    rules.tieOnLastAcceptance = round % 2 == 1;
    rules.penaltyPerRejection = round % 3 == 0 ? 20 : 1;
    const size_t teams = 2 + random() % 4;
    const size_t problems = 1 + random() % 3;
    std::vector<std::vector<BoardCell>> board(teams, std::vector<BoardCell>(problems));
    for (auto& cells : board) {
      for (BoardCell& cell : cells) {
        cell.rejections = static_cast<int32_t>(random() % 3);
        // Few minutes, so that ties come often.
        if (random() % 3 == 0) {
          cell.solved = true;
          cell.minute = static_cast<int32_t>(random() % 4) * 10;
        } else {
          for (unsigned n = random() % 3; n > 0; --n) {
            // Pending minutes, 200 to 220, all lie after every solved minute, 0 to 30.
            cell.pending.push_back(200 + static_cast<int32_t>(random() % 3) * 10);
          }
          std::sort(cell.pending.begin(), cell.pending.end());
        }
      }
    }
    std::vector<TeamTotals> now;
    std::vector<TeamTotals> best;
    for (const auto& cells : board) {
      now.push_back(totalsOf(cells, std::vector<int>(problems, -1), rules));
      // pending is sorted, so index 0 is the earliest acceptance, which gives each team its best
      // totals.
      std::vector<int> first(problems, -1);
      for (size_t p = 0; p < problems; ++p) {
        if (!cells[p].solved && !cells[p].pending.empty()) first[p] = 0;
      }
      best.push_back(totalsOf(cells, first, rules));
    }
    EXPECT_EQ(text(possibleRanks(now, best, rules)), text(bruteForce(board, rules)))
        << "round " << round;
  }
}

TEST(PossibleRanks, WithNothingPendingEveryRankIsSettled) {
  Rules rules;
  const std::vector<TeamTotals> totals = {{3, 100, 50}, {3, 100, 60}, {2, 10, 5}, {3, 90, 80}};
  // Team 3 leads with 3 solved and 90 penalty; teams 0 and 1 tie at 3 and 100, since default rules
  // ignore the last acceptance, and share rank 2; rank 3 is skipped, so team 2 is 4th.
  EXPECT_EQ(text(possibleRanks(totals, totals, rules)), "2-2 2-2 4-4 1-1 ");
}

}  // namespace
