#include "standings/standings_engine.h"

#include <algorithm>
#include <limits>

#include "support/prefetch.h"

namespace {


// The cursor's range: 0 to the number of runs that an int cursor can count.
size_t lastCursor(const RunList& runs) {
  return std::min(runs.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
}

// Penalties are summed in 64 bits and clamped to the int range, so that absurd inputs
// (thousands of problems accepted at the largest times) cannot overflow; every penalty that
// fits is exact.
int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void resetCells(Cell* cells, size_t count) { std::fill(cells, cells + count, Cell{}); }

// The last counted runs as positions, found group by group; the summaries are made from them
// once at the end.
struct LastCounted {
  int64_t submission = -1;
  uint32_t submitter = 0;
  int64_t success = -1;
  uint32_t successor = 0;
};

// Applies the group's runs before position `applied` to the team whose cells are `cells`, in
// file order, and sets its totals: its cells were reset, so each acceptance adds its
// problem's penalty once, with the rejections counted before it. Groups are replayed in any
// order, so the last counted runs are the ones with the largest positions; within a group
// positions only grow, so the group's last ones are compared once at its end.
//
// Every applied entry counts (the table holds no run after its problem's acceptance), so a
// run only has to say whether it accepts; that is as good as random, so the cells are
// updated by arithmetic rather than a branch, which would be mispredicted at about every
// other run.
void replayGroup(uint32_t team, Cell* cells, TeamTotals& totals, const RunsByUser::Entry* entry,
                 const RunsByUser::Entry* end, uint32_t applied, int64_t penaltyPerRejection,
                 LastCounted& last) {
  int64_t submission = -1;
  int64_t success = -1;
  int32_t solvedCount = 0;
  int64_t penalty = 0;
  int32_t lastAccept = -1;
  // Compilers turn a choice between two values back into a branch when they expect it to
  // be predictable; a mask (all ones or all zeros) keeps it arithmetic: `x ^= (x ^ y) & mask`
  // sets x to y where the mask is all ones.
  for (; entry != end; ++entry) {
    const uint32_t tagged = entry->position;
    const uint32_t position = tagged & ~RunsByUser::kAccepted;
    if (position >= applied) break;  // the rest of the group lies after it too
    Cell& cell = cells[entry->problem];
    const uint32_t accepts = tagged >> 31;
    const int64_t acceptsMask = -int64_t{accepts};
    submission = position;
    success ^= (success ^ position) & acceptsMask;
    solvedCount += static_cast<int32_t>(accepts);
    penalty += (entry->acceptMinute + penaltyPerRejection * cell.rejectCount) & acceptsMask;
    lastAccept ^= (lastAccept ^ std::max(lastAccept, entry->acceptMinute)) &
                  static_cast<int32_t>(acceptsMask);
    // The acceptance minute of a rejection's entry is 0, which is what a rejection leaves in
    // the cell. A group holds fewer than 2^31 runs (see RunsByUser), so the count cannot
    // pass the int range.
    cell.acceptMinute = entry->acceptMinute;
    cell.rejectCount += static_cast<int32_t>(accepts ^ 1);
    cell.solved = static_cast<uint8_t>(accepts);
  }
  if (submission > last.submission) {
    last.submission = submission;
    last.submitter = team;
  }
  if (success > last.success) {
    last.success = success;
    last.successor = team;
  }
  totals.solvedCount = solvedCount;
  totals.penalty = clampToInt32(penalty);
  totals.lastAccept = lastAccept;
}

}  // namespace

StandingsEngine::StandingsEngine(const Contest& contest, Rules rules)
    : contest_(contest), rules_(std::move(rules)) {
  const size_t teams = contest.teams.size();
  order_.resize(teams);
  for (size_t i = 0; i < teams; ++i) order_[i] = static_cast<uint32_t>(i);
  totals_.assign(teams, TeamTotals{});
  standings_.problemCount = contest.problemCount;
  standings_.cells.assign(teams * static_cast<size_t>(std::max(contest.problemCount, 0)), Cell{});
  // Without teams nothing is ever solved; a damaged file can list millions of problems.
  if (teams != 0) standings_.firstSolves.assign(static_cast<size_t>(contest.problemCount), {});
}

const Standings& StandingsEngine::loaded() {
  std::fill(standings_.cells.begin(), standings_.cells.end(), Cell{});
  std::fill(totals_.begin(), totals_.end(), TeamTotals{});
  std::fill(standings_.firstSolves.begin(), standings_.firstSolves.end(), FirstSolve{});
  standings_.cursor = 0;
  standings_.lastSubmit = CountedRun{};
  standings_.lastSuccess = CountedRun{};
  standings_.shownMinute = 0;
  sortAndRank();
  return standings_;
}

const Standings& StandingsEngine::at(int32_t cursor) {
  const size_t applied =
      std::min(static_cast<size_t>(std::max(cursor, 0)), lastCursor(contest_.runs));
  standings_.cursor = static_cast<int32_t>(applied);
  teamIndex_.rebuild(contest_.teams, order_);
  if (!runsByUser_.built()) {
    int32_t lowestId = INT32_MAX;
    int32_t highestId = INT32_MIN;
    for (const Team& team : contest_.teams) {
      lowestId = std::min(lowestId, team.userId);
      highestId = std::max(highestId, team.userId);
    }
    runsByUser_.build(contest_.runs, rules_, contest_.problemCount, lowestId, highestId);
  }
  replay(applied);
  findFirstSolves(applied);
  sortAndRank();
  return standings_;
}

// Each team is reset, replayed and totalled in one visit, while its cells are in the cache:
// visiting all teams once per stage costs a cache miss per team and stage on a large
// contest. Teams never affect each other, so the order of the visits does not matter. Teams
// with runs are visited group by group; the rest (no runs, or a user id that another team
// answers to) afterwards.
void StandingsEngine::replay(size_t applied) {
  const size_t problems = static_cast<size_t>(std::max(contest_.problemCount, 0));
  Cell* const cells = standings_.cells.data();
  LastCounted last;
  visited_.assign(contest_.teams.size(), 0);
  const RunsByUser::Entry* entries = runsByUser_.entries().data();
  const std::vector<RunsByUser::Group>& groups = runsByUser_.groups();
  // The teams of the groups to come lie anywhere in memory: each group's first entry is
  // asked for some groups ahead, then the team's cells nearer.
  constexpr size_t kEntriesAhead = 8;
  constexpr size_t kCellsAhead = 4;
  uint32_t begin = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    // Where the group begins: groups are of any size, so no stride tells the processor.
    if (g + kEntriesAhead < groups.size()) prefetch(entries + groups[g + kEntriesAhead - 1].end);
    if (g + kCellsAhead < groups.size()) {
      const int32_t ahead = teamIndex_.findTeamIndex(groups[g + kCellsAhead].userId);
      if (ahead >= 0) prefetchTwoLines(cells + static_cast<size_t>(ahead) * problems);
    }
    const RunsByUser::Group& group = groups[g];
    const int32_t found = teamIndex_.findTeamIndex(group.userId);
    if (found >= 0) {
      const auto team = static_cast<uint32_t>(found);
      Cell* teamCells = cells + team * problems;
      resetCells(teamCells, problems);
      replayGroup(team, teamCells, totals_[team], entries + begin, entries + group.end,
                  static_cast<uint32_t>(applied), rules_.penaltyPerRejection, last);
      visited_[team] = 1;
    }
    begin = group.end;
  }
  for (size_t team = 0; team < visited_.size(); ++team) {
    if (visited_[team] != 0) continue;
    resetCells(cells + team * problems, problems);
    totals_[team] = TeamTotals{};
  }

  standings_.lastSubmit = CountedRun{};
  standings_.lastSuccess = CountedRun{};
  if (last.submission >= 0) {
    standings_.lastSubmit = {true, static_cast<uint32_t>(last.submission), last.submitter};
  }
  if (last.success >= 0) {
    standings_.lastSuccess = {true, static_cast<uint32_t>(last.success), last.successor};
  }
  const int32_t lastTime =
      last.submission >= 0 ? contest_.runs[static_cast<size_t>(last.submission)].time : 0;
  standings_.shownMinute = applied == contest_.runs.size()
                               ? contest_.contestDuration / kSecondsPerMinute
                               : lastTime / kSecondsPerMinute;
}

// The first counted acceptance of a problem is the earliest (then the first in the file) of
// its users' first acceptances that is applied and whose id names a team: a user's later
// acceptances find the problem solved. Which team an id names can change with the order, but
// whether it names one cannot.
void StandingsEngine::findFirstSolves(size_t applied) {
  if (standings_.firstSolves.empty()) return;
  const size_t problems = standings_.firstSolves.size();
  if (acceptanceStart_.empty()) {
    // The acceptances in run order, found by marking their runs: one pass over the runs in
    // order, where looking each up from the table of runs by user would jump all over them.
    const RunsByUser::Entry* entries = runsByUser_.entries().data();
    BulkVector<uint8_t> accepting(contest_.runs.size(), 0);
    acceptanceStart_.assign(problems + 1, 0);
    uint32_t begin = 0;
    for (const RunsByUser::Group& group : runsByUser_.groups()) {
      const bool namesATeam = teamIndex_.findTeamIndex(group.userId) >= 0;
      for (uint32_t i = begin; i < group.end && namesATeam; ++i) {
        if ((entries[i].position & RunsByUser::kAccepted) == 0) continue;
        accepting[entries[i].position & ~RunsByUser::kAccepted] = 1;
        ++acceptanceStart_[static_cast<size_t>(entries[i].problem) + 1];
      }
      begin = group.end;
    }
    for (size_t p = 1; p <= problems; ++p) acceptanceStart_[p] += acceptanceStart_[p - 1];
    acceptances_.resize(acceptanceStart_[problems]);
    std::vector<uint32_t> next(acceptanceStart_.begin(), acceptanceStart_.end() - 1);
    for (size_t r = 0; r < accepting.size(); ++r) {
      if (accepting[r] == 0) continue;
      const Run& run = contest_.runs[r];
      const auto p = static_cast<size_t>(run.problem);
      const uint32_t at = next[p]++;
      uint32_t earliest = at;
      if (at != acceptanceStart_[p]) {
        const uint32_t before = acceptances_[at - 1].earliest;
        if (acceptances_[before].time <= run.time) earliest = before;
      }
      acceptances_[at] = {static_cast<uint32_t>(r), run.time, run.userId, earliest};
    }
  }
  for (size_t p = 0; p < problems; ++p) {
    FirstSolve& first = standings_.firstSolves[p];
    first = FirstSolve{};
    const auto begin = acceptances_.begin() + acceptanceStart_[p];
    const auto end = acceptances_.begin() + acceptanceStart_[p + 1];
    const auto after = std::partition_point(
        begin, end, [applied](const Acceptance& a) { return a.run < applied; });
    if (after == begin) continue;
    const Acceptance& earliest = acceptances_[(after - 1)->earliest];
    const int32_t team = teamIndex_.findTeamIndex(earliest.userId);
    if (team >= 0) first = {true, static_cast<uint32_t>(team), earliest.time, earliest.run};
  }
}

void StandingsEngine::sortAndRank() {
  sortTeams(order_, contest_.teams, totals_, rules_);
  BulkVector<StandingsRow>& rows = standings_.rows;
  rows.resize(order_.size());
  for (size_t i = 0; i < order_.size(); ++i) {
    const uint32_t team = order_[i];
    const TeamTotals& totals = totals_[team];
    int32_t rank = static_cast<int32_t>(i + 1);
    if (i > 0 && sameRank(totals_[order_[i - 1]], totals, rules_)) rank = rows[i - 1].rank;
    rows[i] = {team, rank, totals.solvedCount, totals.penalty, totals.lastAccept};
  }
}
