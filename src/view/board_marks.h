// What the full-screen view marks on a board besides the standings themselves, as one value
// made once per board from the board before and the board now: how far each team moved,
// the team of the last run or result (its name in bold), each problem's first solve (on a
// background of its own), how many teams solved each problem (the line under the table) and
// each problem's widest cell (its column widens for it). The view only draws it, so a new
// mark is a field here, the lines that work it out in board_marks.cpp and its drawing in
// board_view.cpp. Pure functions of the standings, kept apart from the drawing so that
// tables of cases test them.
//
// A move is the change of a team's rank, shown only where teams passed one another: a row
// goes down only when a team listed below it (in its tie, or lower) is now above it, and up
// only when it is now above a team listed above it. The rows of a tie that a team listed
// above them leaves all go down a rank, but nobody passed them: they show nothing, and
// neither does a team that leaves its tie upwards without changing its rank.
#ifndef STANDINGS_VIEW_BOARD_MARKS_H_
#define STANDINGS_VIEW_BOARD_MARKS_H_

#include <cstdint>
#include <vector>

#include "contest/contest.h"
#include "standings/standings.h"

struct BoardMarks {
  // The places each team moved, by team (an index into Contest::teams): up is positive,
  // down negative, 0 for no mark; empty: none.
  std::vector<int32_t> moves;
  // The team of the last applied run or revealed result, whose name is in bold; -1: none.
  int64_t lastTeam = -1;
  // By problem: the team whose cell shows the problem's first solve; -1: none (nobody has
  // solved it, or a ceremony has not revealed the solve).
  std::vector<int64_t> firstSolver;
  // By problem: the teams on the board that solved it; a ceremony's hidden results are not
  // counted.
  std::vector<int32_t> solved;
  // By problem: the display columns of its widest cell text ("+2", "?226", "." is 1).
  std::vector<uint32_t> widestCell;
};

// Where each team stands on a board, by team: its place (from 0) and its rank, kOffBoard
// and 0 for a team the board does not list. Teams equal in every key the board orders by
// (twins, names and all) keep their order by team, so that no re-sort of them reads as a
// pass.
inline constexpr uint32_t kOffBoard = UINT32_MAX;
struct BoardPositions {
  std::vector<uint32_t> place;
  std::vector<int32_t> rank;
};
BoardPositions positionsOf(const Contest& contest, const Standings& standings);

// The moves from `before` to `after`, by team (BoardMarks::moves).
std::vector<int32_t> movesBetween(const BoardPositions& before, const BoardPositions& after);

// The marks of `after`, with the moves from `before` (none when it lists no team) and
// `lastTeam` in bold.
BoardMarks markBoard(const Contest& contest, const BoardPositions& before, const Standings& after,
                     int64_t lastTeam);

// The same from two boards.
BoardMarks markBoard(const Contest& contest, const Standings& before, const Standings& after,
                     int64_t lastTeam);

// Keeps the marks of the board made last and the places they were measured from, over the
// steps and the beats of play of a key loop.
class BoardMarker {
 public:
  // The first board: nothing moved.
  void start(const Contest& contest, const Standings& board, int64_t lastTeam);

  // A step, a jump or a reveal: the moves are those from the board before to this one; a
  // step that moves nobody leaves no mark.
  void step(const Contest& contest, const Standings& board, int64_t lastTeam);

  // A beat of play at `nowMs`: a team that moves gets a mark, added to the one it has if
  // that is younger than `holdMs`; a mark older than that goes. So at any speed a mark
  // stays long enough to be seen, and says how far its team went lately.
  void beat(const Contest& contest, const Standings& board, int64_t lastTeam, int64_t nowMs,
            int64_t holdMs);

  const BoardMarks& marks() const { return marks_; }

 private:
  BoardPositions positions_;      // of the board made last
  std::vector<int64_t> movedAt_;  // by team: when its mark last changed, in a beat
  BoardMarks marks_;
};

// The team that the last applied run (the one before `cursor`) names, or -1: the one the last
// summary counted it for when it was counted, else the first in board order with its id.
int64_t teamOfLastRun(const Contest& contest, const Standings& standings, int32_t cursor);

#endif  // STANDINGS_VIEW_BOARD_MARKS_H_
