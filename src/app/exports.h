// The exports of a run that is not the replay: the standings at a moment in a format of
// export/ on standard output, and the chart of the contest's course in a file. Each tells its
// failure on standard error in one line.
#ifndef STANDINGS_APP_EXPORTS_H_
#define STANDINGS_APP_EXPORTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "contest/contest.h"
#include "input/memory_budget.h"
#include "standings/rank_history.h"
#include "standings/standings.h"
#include "standings/standings_engine.h"

// The format that `name` names on the command line (--format); none for a name no format has.
std::optional<OutputFormat> formatNamed(std::string_view name);

// The formats' names, for a message: "screen, table, csv, json or html".
std::string formatNames();

// The formats with a few words on some, for --help: "screen (the default), table (plain
// text, lined up), csv, ...".
std::string formatsDescribed();

// The standings `engine` made last, in `options.format`, which is not the screen (the
// console writes that), with what the formats carry besides: each row's possible final
// ranks, and the awards settled at that moment by `options.ceremony.medals`
// (settled_awards.h), their memory counted in `budget`. To a terminal the contest's texts
// are masked as the table masks them; to a file or pipe the CSV and the page hold them as
// they are, the CSV's formulas guarded unless `options.csvRaw`. The page is loaded again
// every `refreshSeconds` when above 0. False when they could not be written (or did not
// fit the budget); a reader that went away is no failure.
bool writeStandingsExport(const Options& options, const Contest& contest,
                          StandingsEngine& engine, MemoryBudget& budget,
                          int32_t refreshSeconds = 0);

// The moments `a` and `b` side by side (diff_export.h), in `options.format`: text (the
// screen and the table), CSV or JSON, the texts as writeStandingsExport sends them; only
// the largest moves with --top. False when it could not be written.
bool writeDiffExport(const Options& options, const Contest& contest, const Standings& a,
                     const Standings& b);

// False when `path` could not be written; a regular file is then as it was. The chart's
// replay is counted in `budget`, with what the contest and its standings hold. It goes up to
// `moment` (the end by default), and follows the teams `onBoard` marks (by team; empty:
// every team), ranked among themselves.
bool writeHistoryFile(const std::string& path, const Contest& contest, int32_t top,
                      MemoryBudget& budget, HistoryMoment moment = {},
                      const std::vector<uint8_t>& onBoard = {});

#endif  // STANDINGS_APP_EXPORTS_H_
