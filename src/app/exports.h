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

// `format` is not the screen, which the console writes. False when it could not be written.
bool writeStandingsExport(OutputFormat format, const Contest& contest, const Standings& standings);

// False when `path` could not be written; it is then as it was.
bool writeHistoryFile(const std::string& path, const Contest& contest, int32_t top);

#endif  // STANDINGS_APP_EXPORTS_H_
