/*
 * Builds the final results table of a contest. Team and problem ids come first; then each team's
 * group's runs are replayed through a ContestIndex made here, and the results are copied cell by
 * cell into the table.
 */
#include "standings/contest_results.h"

#include <algorithm>
#include <vector>

#include "standings/contest_index.h"
#include "standings/scoring.h"

ResultsTable contestResults(const Contest& contest, const Rules& rules) {
  ResultsTable results;
  // A negative problem count gives no problems.
  const auto problems = static_cast<size_t>(std::max(contest.problemCount, 0));
  for (const Team& team : contest.teams) results.teamIds.push_back(teamIdOf(team));
  for (size_t p = 0; p < problems; ++p) {
    results.problemIds.push_back(problemIdOf(contest, static_cast<int32_t>(p)));
  }
  results.cells = FinalCells(contest.teams.size(), problems);
  const ContestIndex index(contest, rules);
  std::vector<Cell> cells(problems);
  for (uint32_t team = 0; team < contest.teams.size(); ++team) {
    const size_t group = index.groupOfTeam(team);
    for (size_t p = 0; p < problems; ++p) results.cells.at(team, p).given = true;
    // A shared id's runs go to the first of its teams in the file: a board made at once.
    if (*index.teamsBegin(group) != team) continue;
    const ContestIndex::ScoredRuns& runs = index.runsOf(group);
    replaySolves(cells.data(), problems, runs.data(), runs.data() + runs.size(),
                 index.indexedRuns(), rules, [&](uint32_t position, const TeamScore&) {
                   const Run& run = contest.runs[position];
                   // The solve time is the run's own time, not the minute the rules score.
                   results.cells.at(team, static_cast<size_t>(run.problem)).solveTime = run.time;
                 });
    for (size_t p = 0; p < problems; ++p) {
      FinalCell& result = results.cells.at(team, p);
      const Cell& cell = cells[p];
      result.solved = cell.solved != 0;
      result.acceptMinute = cell.solved != 0 ? cell.acceptMinute : 0;
      // Two rejections followed by an acceptance give judged 3.
      result.judged = cell.rejectCount + (cell.solved != 0 ? 1 : 0);
      // pending 5 with rejectCount 2 reports 3; pending 0 reports 0.
      result.pending = cell.pending != 0 ? cell.pending - cell.rejectCount : 0;
    }
  }
  return results;
}
