/*
 * Matches results read elsewhere to a contest by id. Each side's teams and problems get the id
 * text the results use, and hash maps turn the results' ids into row and column places. The
 * matched cells are then copied into a table by the contest's own indexes. Problems are checked
 * before teams, and the first gap found ends the match.
 */
#include "contest/final_results.h"

#include <unordered_map>

std::string teamIdOf(const Team& team) {
  return team.id.empty() ? std::to_string(team.userId) : team.id;
}

std::string problemIdOf(const Contest& contest, int32_t problem) {
  if (problem >= 0 && static_cast<size_t>(problem) < contest.problemIds.size()) {
    return contest.problemIds[static_cast<size_t>(problem)];
  }
  // Widened before adding one so the largest index cannot overflow; problem 0 gives "1".
  return std::to_string(int64_t{problem} + 1);
}

std::optional<FinalCells> matchResults(const Contest& contest, const ResultsTable& results,
                                       std::string& missing) {
  // emplace keeps the first place of an id the results repeat.
  std::unordered_map<std::string, size_t> teamPlace;
  for (size_t t = 0; t < results.teamIds.size(); ++t) teamPlace.emplace(results.teamIds[t], t);
  std::unordered_map<std::string, size_t> problemPlace;
  for (size_t p = 0; p < results.problemIds.size(); ++p) {
    problemPlace.emplace(results.problemIds[p], p);
  }
  const auto problems = static_cast<size_t>(std::max(contest.problemCount, 0));
  std::vector<size_t> problemAt(problems);
  for (size_t p = 0; p < problems; ++p) {
    const std::string id = problemIdOf(contest, static_cast<int32_t>(p));
    const auto found = problemPlace.find(id);
    if (found == problemPlace.end()) {
      missing = "problem " + problemLabel(contest, static_cast<int32_t>(p)) + " (id " + id +
                ") is not in the results";
      return std::nullopt;
    }
    problemAt[p] = found->second;
  }
  // Cells start as not given; each one is overwritten below, or the match fails.
  FinalCells matched(contest.teams.size(), problems);
  for (size_t t = 0; t < contest.teams.size(); ++t) {
    const Team& team = contest.teams[t];
    const std::string id = teamIdOf(team);
    const auto found = teamPlace.find(id);
    if (found == teamPlace.end()) {
      missing = "team " + team.name + " (id " + id + ") is not in the results";
      return std::nullopt;
    }
    for (size_t p = 0; p < problems; ++p) {
      const FinalCell& cell = results.cells.at(found->second, problemAt[p]);
      if (!cell.given) {
        missing = "team " + team.name + " (id " + id + ") has no result on problem " +
                  problemLabel(contest, static_cast<int32_t>(p));
        return std::nullopt;
      }
      matched.at(t, p) = cell;
    }
  }
  return matched;
}
