// What the full-screen view marks on the board besides the standings themselves: how far
// each team moved at the last step, jump or reveal (or, while playing, lately), the team of
// the last applied run, and how many teams have solved each problem. Pure functions of the
// standings, kept apart from the drawing so that a table of cases can test them.
#ifndef STANDINGS_VIEW_BOARD_MARKS_H_
#define STANDINGS_VIEW_BOARD_MARKS_H_

#include <cstdint>
#include <vector>

#include "contest/contest.h"
#include "standings/standings.h"

// The rank of every team, by index into Contest::teams: the ranks before a step, kept by the
// loop to tell who moved.
std::vector<int32_t> ranksByTeam(const Standings& standings);

// The places each team moved, by team: up is positive, down negative, 0 for no mark.
class MoveMarks {
 public:
  // A step, a jump or a reveal: the marks are the moves from `before` to `after` (ranks by
  // team, as ranksByTeam gives them); a step that moves nobody leaves no mark.
  void step(const std::vector<int32_t>& before, const std::vector<int32_t>& after);

  // A beat of play at `nowMs`: a team that moves gets a mark, added to the one it has if
  // that is younger than `holdMs`; a mark older than that goes. So at any speed a mark
  // stays long enough to be seen, and says how far its team went lately.
  void beat(const std::vector<int32_t>& before, const std::vector<int32_t>& after, int64_t nowMs,
            int64_t holdMs);

  // By team; empty before the first step.
  const std::vector<int32_t>& moves() const { return moves_; }

 private:
  std::vector<int32_t> moves_;
  std::vector<int64_t> movedAt_;  // when each mark last changed, in a beat
};

// How many teams have each problem solved, by problem; a ceremony's hidden results are not
// counted.
std::vector<int32_t> solvedCounts(const Standings& standings);

// The team that the last applied run (the one before `cursor`) names, or -1: the one the last
// summary counted it for when it was counted, else the first in board order with its id.
int64_t teamOfLastRun(const Contest& contest, const Standings& standings, int32_t cursor);

#endif  // STANDINGS_VIEW_BOARD_MARKS_H_
