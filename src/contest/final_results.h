// A contest's final results known from elsewhere, cell by cell: a final scoreboard, or the
// full event feed of a contest whose public feed froze. A ceremony reveals its pending cells
// to them. Plain data, keyed first by the ids the results name teams and problems by, then
// matched to a contest's teams and problems by those ids.
#ifndef STANDINGS_CONTEST_FINAL_RESULTS_H_
#define STANDINGS_CONTEST_FINAL_RESULTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contest/contest.h"

// One team's result on one problem.
struct FinalCell {
  bool given = false;  // the results hold this team and problem
  bool solved = false;
  int32_t acceptMinute = 0;  // when solved: the minute it was scored at
  int32_t judged = 0;        // judged submissions: the rejections, and the acceptance if solved
  int32_t pending = 0;       // submissions still without a judgement
  int32_t solveTime = -1;    // when solved and known to the second: the acceptance's time

  int32_t rejections() const { return solved ? judged - 1 : judged; }
};

// Cells by team and problem, of some numbering of each.
class FinalCells {
 public:
  FinalCells() = default;
  FinalCells(size_t teams, size_t problems)
      : problems_(problems), cells_(teams * problems, FinalCell{}) {}
  FinalCell& at(size_t team, size_t problem) { return cells_[team * problems_ + problem]; }
  const FinalCell& at(size_t team, size_t problem) const {
    return cells_[team * problems_ + problem];
  }
  size_t problems() const { return problems_; }

 private:
  size_t problems_ = 0;
  std::vector<FinalCell> cells_;
};

// Results as read: the ids of their teams and problems, and the cells by those.
struct ResultsTable {
  std::vector<std::string> teamIds;
  std::vector<std::string> problemIds;
  FinalCells cells;  // by the places of teamIds and problemIds
};

// A team's id as results name it: the feed's id, or a run log's user id in decimal.
std::string teamIdOf(const Team& team);
// A problem's: the feed's id, or a run log's problem number (from 1) in decimal.
std::string problemIdOf(const Contest& contest, int32_t problem);

// The results of `contest`'s teams and problems, matched by id: cells by the contest's team
// and problem indexes. Every team and problem must be in the results; the first that is not
// is told in `missing` (e.g. "team Alpha (id t1) is not in the results"), with nothing
// returned.
std::optional<FinalCells> matchResults(const Contest& contest, const ResultsTable& results,
                                       std::string& missing);

#endif  // STANDINGS_CONTEST_FINAL_RESULTS_H_
