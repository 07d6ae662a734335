// The exports of a run that is not the replay: the standings at a moment in a format of
// export/ on standard output, and the chart of the contest's course in a file. Each tells its
// failure on standard error in one line.
#ifndef STANDINGS_APP_EXPORTS_H_
#define STANDINGS_APP_EXPORTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "contest/contest.h"
#include "standings/standings.h"

// The format that `name` names on the command line (--format); none for a name no format has.
std::optional<OutputFormat> formatNamed(std::string_view name);

// The formats' names, for a message: "screen, table, csv, json or html".
std::string formatNames();

// The formats with a few words on some, for --help: "screen (the default), table (plain
// text, lined up), csv, ...".
std::string formatsDescribed();

// In `options.format`, which is not the screen (the console writes that), with what the
// options say of it (--projector, --medals). False when it could not be written.
bool writeStandingsExport(const Options& options, const Contest& contest,
                          const Standings& standings);

// The moments `a` and `b` side by side (diff_export.h), as text (the screen and the table),
// CSV or JSON; only the `top` largest moves when it is above 0. False when it could not be
// written.
bool writeDiffExport(OutputFormat format, const Contest& contest, const Standings& a,
                     const Standings& b, int32_t top);

// False when `path` could not be written; it is then as it was.
bool writeHistoryFile(const std::string& path, const Contest& contest, int32_t top);

#endif  // STANDINGS_APP_EXPORTS_H_
