// The standings at one moment of a contest, as a value: the rows in board order with their
// ranks and totals, every team's cells, the last counted submission and acceptance, and the
// footer minute. The engine makes them; the view, the exporters and the ceremony only read.
#ifndef STANDINGS_STANDINGS_STANDINGS_H_
#define STANDINGS_STANDINGS_STANDINGS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "standings/scoring.h"
#include "support/bulk_memory.h"

struct StandingsRow {
  uint32_t team = 0;  // index into Contest::teams
  int32_t rank = 1;   // competition rank: tied rows share the first one's
  int32_t solvedCount = 0;
  int32_t penalty = 0;      // minutes
  int32_t lastAccept = -1;  // the scored minute of the last acceptance; -1 with none
};

// A counted run that a summary line reports.
struct CountedRun {
  bool present = false;  // false: nothing to report
  uint32_t run = 0;      // index into Contest::runs
  uint32_t team = 0;     // the team it counted for
};

struct Standings {
  int32_t cursor = 0;  // the leading runs applied
  BulkVector<StandingsRow> rows;
  int32_t problemCount = 0;
  // Team-major: the cells of team t are problemCount of them from t * problemCount.
  BulkVector<Cell> cells;
  CountedRun lastSubmit;   // the last counted submission
  CountedRun lastSuccess;  // the last counted acceptance
  std::vector<FirstSolve> firstSolves;  // one per problem
  int32_t shownMinute = 0;              // the contest minute the footer shows

  const Cell* cellsOf(uint32_t team) const {
    return cells.data() + static_cast<size_t>(team) * static_cast<size_t>(problemCount);
  }
  const Cell& cell(uint32_t team, int32_t problem) const { return cellsOf(team)[problem]; }
};

#endif  // STANDINGS_STANDINGS_STANDINGS_H_
