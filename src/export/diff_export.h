// Two moments of a contest side by side, for a coach after it ("where did we lose the
// medal?"): every team's rank, problems solved and penalty at moment A and at moment B, and
// how far it moved between them (up is positive), in B's board order; or only the largest
// moves, largest first. As aligned text, as CSV or as JSON, with the rules of the exports of
// one moment (csv_export.h, json_export.h, table_export.h).
#ifndef STANDINGS_EXPORT_DIFF_EXPORT_H_
#define STANDINGS_EXPORT_DIFF_EXPORT_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "contest/contest.h"
#include "export/csv_export.h"
#include "standings/standings.h"

struct DiffSide {
  int32_t rank = 0;
  int32_t solved = 0;
  int32_t penalty = 0;
};

struct DiffRow {
  uint32_t team = 0;  // index into Contest::teams
  DiffSide a;
  DiffSide b;
  int64_t move = 0;  // ranks gone up from A to B; negative: down
};

// The teams on both boards, in B's order; with `top` above 0, only the `top` largest moves
// (up or down), largest first, teams that moved as far in B's order.
std::vector<DiffRow> standingsDiff(const Standings& a, const Standings& b, size_t top = 0);

// Text: a line with the title and the two moments, then the table lined up by display
// columns, its names by the printable rule of UTF-8 displays.
void writeDiffTable(const Contest& contest, const Standings& a, const Standings& b,
                    const std::vector<DiffRow>& rows, std::ostream& out);

// CSV: team,rankA,solvedA,penaltyA,rankB,solvedB,penaltyB,move and a row per team; the
// names guarded and masked as `texts` says (csv_export.h).
void writeDiffCsv(const Contest& contest, const std::vector<DiffRow>& rows, std::ostream& out,
                  const CsvTexts& texts = CsvTexts());

// JSON: {"title", "lengthMinutes", "a": {"minute", "runs"}, "b": {...},
//        "rows": [{"team", "a": {"rank", "solved", "penalty"}, "b": {...}, "move"}, ...]}
void writeDiffJson(const Contest& contest, const Standings& a, const Standings& b,
                   const std::vector<DiffRow>& rows, std::ostream& out);

#endif  // STANDINGS_EXPORT_DIFF_EXPORT_H_
