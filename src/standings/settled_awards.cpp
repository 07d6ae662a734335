/*
 * Works out which awards the board at its moment can no longer lose. pendingRunsOf reads the index
 * once to find each problem's earliest run without an outcome and, for teams with a pending cell,
 * their best-case totals. settledAwards combines that with each row's possible ranks and the medal
 * table. It gives medals and the winner only when contestOverAt holds, first solves at any moment,
 * and group winners at the end. The PendingRuns passed in should come from the same standings,
 * since its cursor bounds both.
 */
#include "standings/settled_awards.h"

#include <algorithm>

#include "standings/ranking.h"

namespace {

TeamTotals totalsOf(const StandingsRow& row) {
  return {row.solvedCount, row.penalty, row.lastAccept};
}

// A negative problemCount is clamped to 0, so no cell is read.
bool hasPendingCell(const Standings& standings, uint32_t team) {
  const Cell* cells = standings.cellsOf(team);
  return std::any_of(cells, cells + std::max(standings.problemCount, 0),
                     [](const Cell& cell) { return cell.pending != 0; });
}

void addMedal(std::vector<Award>& awards, Medal medal, uint32_t team) {
  switch (medal) {
    case Medal::kGold:
      awards.push_back({AwardKind::kGold, team});
      break;
    case Medal::kSilver:
      awards.push_back({AwardKind::kSilver, team});
      break;
    case Medal::kBronze:
      awards.push_back({AwardKind::kBronze, team});
      break;
    case Medal::kNone:
      break;
  }
}

// The winners of a group whose teams stand on `rows` (board rows, in board order), once
// settled; none otherwise.
std::vector<uint32_t> groupWinners(const Standings& standings, const std::vector<size_t>& rows,
                                   const PendingRuns& pending, const Rules& rules) {
  // An empty group, or a leader with no solve, has no winner.
  if (rows.empty()) return {};
  // The board is in order: the group's first row leads it.
  const TeamTotals leader = totalsOf(standings.rows[rows.front()]);
  if (leader.solvedCount == 0) return {};
  std::vector<uint32_t> winners;
  for (const size_t row : rows) {
    const uint32_t team = standings.rows[row].team;
    if (sameRank(totalsOf(standings.rows[row]), leader, rules)) {
      // A tied leader with a pending cell could still drop or climb, so the whole group stays
      // unsettled.
      if (hasPendingCell(standings, team)) return {};
      winners.push_back(team);
      continue;
    }
    // A team past pending.best, which an empty PendingRuns gives for every team, falls back to its
    // current totals.
    const TeamTotals best =
        team < pending.best.size() ? pending.best[team] : totalsOf(standings.rows[row]);
    // A zero or lower comparison is taken to mean this team's best case still reaches the leader,
    // so nothing is settled.
    if (compareTotals(best, leader, rules) <= 0) return {};
  }
  return winners;
}

}  // namespace

PendingRuns pendingRunsOf(const ContestIndex& index, const Standings& standings) {
  const Contest& contest = index.contest();
  // A negative count or cursor becomes 0; with applied 0 every run breaks out at once.
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  const auto applied = static_cast<uint32_t>(std::max(standings.cursor, 0));
  PendingRuns pending;
  pending.earliest.assign(problems, UnknownRun{});
  for (size_t group = 0; group < index.groupCount(); ++group) {
    for (const ScoredRun& run : index.runsOf(group)) {
      // Each group's runs are in position order, so the first run at or past the cursor ends that
      // group.
      if (run.position() >= applied) break;
      if (run.effect() != RunEffect::kPending) continue;
      if (static_cast<size_t>(run.problem) >= problems) continue;
      UnknownRun& earliest = pending.earliest[static_cast<size_t>(run.problem)];
      const int32_t time = contest.runs[run.position()].time;
      // Earliest by time, and on equal seconds by the lower position, the same order solvesEarlier
      // uses.
      if (!earliest.present || time < earliest.time ||
          (time == earliest.time && run.position() < earliest.run)) {
        earliest = UnknownRun{true, time, run.position()};
      }
    }
  }
  // A team with a pending cell holds its user id's runs: the others of a shared id have
  // empty cells.
  pending.best.assign(contest.teams.size(), TeamTotals{});
  std::vector<Cell> scratch(problems);
  for (const StandingsRow& row : standings.rows) {
    if (row.team >= pending.best.size()) continue;
    pending.best[row.team] = totalsOf(row);
    // The scratch cells are shared across rows, which works because bestCaseScore resets them
    // before each replay.
    if (!hasPendingCell(standings, row.team)) continue;
    const ContestIndex::ScoredRuns runs = index.runsOf(index.groupOfTeam(row.team));
    pending.best[row.team] = bestCaseScore(scratch.data(), problems, runs.begin(), runs.end(),
                                           applied, index.rules())
                                 .totals();
  }
  return pending;
}

bool contestOverAt(const Contest& contest, const Standings& standings) {
  // A negative cursor, or one short of the run count, means runs are still to come.
  if (standings.cursor < 0 || static_cast<size_t>(standings.cursor) < contest.runs.size()) {
    return false;
  }
  // A run log, or a feed whose state is unknown, counts as over once every run is applied.
  if (contest.format == ContestFormat::kRunlog || !contest.progress.known) return true;
  return contest.progress.ended || contest.progress.finalized;
}

std::vector<Award> settledAwards(const Contest& contest, const Standings& standings,
                                 const std::vector<RankRange>& ranks, const PendingRuns& pending,
                                 const Rules& rules, const Medals& medals) {
  std::vector<Award> awards;
  const bool over = contestOverAt(contest, standings);
  if (over) {
    for (size_t i = 0; i < standings.rows.size() && i < ranks.size(); ++i) {
      const StandingsRow& row = standings.rows[i];
      // A team that solved nothing wins nothing; while it has a pending cell, whether it
      // will solve is not settled.
      if (row.solvedCount == 0) continue;
      const Medal medal = medalForRank(ranks[i].best, medals);
      // Both rank bounds must map to one medal. For example, best 3 and worst 5 with gold through
      // rank 4 gives gold and silver, so no medal.
      if (medal == medalForRank(ranks[i].worst, medals)) addMedal(awards, medal, row.team);
      if (ranks[i].worst == 1) awards.push_back({AwardKind::kWinner, row.team});
    }
  }

  for (size_t p = 0; p < standings.firstSolves.size(); ++p) {
    const FirstSolve& first = standings.firstSolves[p];
    if (!first.present) continue;
    // The first solve is withheld when a pending run came first. For example, a solve at 600 s as
    // run 40 against a pending run at 600 s as run 12 is not earlier, so it is skipped.
    if (p < pending.earliest.size() && pending.earliest[p].present &&
        !solvesEarlier(first.time, first.run,
                       FirstSolve{true, 0, pending.earliest[p].time, pending.earliest[p].run})) {
      continue;
    }
    awards.push_back({AwardKind::kFirstToSolve, first.team, static_cast<int32_t>(p)});
  }

  if (!over) return awards;
  const std::vector<uint32_t> groups = awardingGroups(contest);
  if (groups.empty()) return awards;
  // slot maps a contest group id to its place in groups, or -1 when the group gives no winner.
  std::vector<int32_t> slot(contest.groups.size(), -1);
  for (size_t i = 0; i < groups.size(); ++i) slot[groups[i]] = static_cast<int32_t>(i);
  std::vector<std::vector<size_t>> rowsOf(groups.size());
  for (size_t i = 0; i < standings.rows.size(); ++i) {
    // Rows are appended in board order, which groupWinners needs. A team in several awarding
    // groups joins each of them.
    for (const uint32_t group : contest.groupsOf(standings.rows[i].team)) {
      if (group < slot.size() && slot[group] >= 0) {
        rowsOf[static_cast<size_t>(slot[group])].push_back(i);
      }
    }
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    for (const uint32_t team : groupWinners(standings, rowsOf[i], pending, rules)) {
      awards.push_back({AwardKind::kGroupWinner, team, -1, static_cast<int32_t>(groups[i])});
    }
  }
  return awards;
}
