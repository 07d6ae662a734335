// The command line: standings [OPTIONS] [RUNLOG]. Parsing is pure, so that every argument
// list can be tested without starting the program.
//
//   -h, --help         usage, keys and options
//   -V, --version      the program's name and version
//   --at TIME          one screen: the leading runs up to TIME (240, 4:00, 4:00:00 or end)
//   --runs N           one screen: the first N runs
//   --start TIME       the replay opens with the leading runs up to TIME applied
//   --start-runs N     the replay opens with the first N runs applied
//   --follow TEXT      the view follows the first team whose name contains TEXT
//   --format FORMAT    the standings at that moment (the end without --at or --runs) as
//                      screen, table, csv, json or html
//   --csv-raw          the CSV's names as they are, none guarded against spreadsheet formulas
//   --history FILE     the course of the contest as an SVG chart, of the --top N teams
//   --reveal           the awards ceremony (--freeze TIME, --medals G,S,B: ceremony_options.h)
//   --                 everything after it is a file name
#ifndef STANDINGS_APP_OPTIONS_H_
#define STANDINGS_APP_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ceremony_options.h"

// A moment of the contest: how far a one-screen run (--at, --runs) goes, or where the
// replay opens (--start, --start-runs).
struct Snapshot {
  enum class Kind { kNone, kTime, kRuns, kEnd };
  Kind kind = Kind::kNone;
  int64_t value = 0;  // seconds for kTime, runs for kRuns
};

// What the standings of a one-screen run are written as (export/).
enum class OutputFormat { kScreen, kTable, kCsv, kJson, kHtml };

struct Options {
  enum class Action { kReplay, kHelp, kVersion };
  Action action = Action::kReplay;
  std::string runlogPath = "runlog.txt";
  Snapshot snapshot;  // kind kNone: the key loop
  Snapshot start;     // kind kNone: the replay opens as the contest is loaded
  std::optional<std::string> follow;  // part of the name of the team the view follows
  OutputFormat format = OutputFormat::kScreen;
  // CSV: text fields that a spreadsheet would take for formulas are written as they are,
  // not guarded by a "'" in front.
  bool csvRaw = false;
  // Where the chart of the contest's course goes; empty for none. With it and no moment or
  // format, the chart is all there is to do.
  std::string historyPath;
  int32_t historyTop = 10;  // the teams the chart follows: the first ones at the end
  CeremonyOptions ceremony;
};

// The largest --top: a chart of more lines than this cannot be read.
constexpr int32_t kMaxHistoryTop = 100;

// `error` is empty when the arguments were understood; otherwise it names the problem in a
// few words, for a line on standard error.
struct ParsedOptions {
  Options options;
  std::string error;
};

// `args` are the arguments after the program's name.
ParsedOptions parseOptions(const std::vector<std::string_view>& args);

// A contest time as --at takes it: minutes ("240"), H:MM ("4:00") or H:MM:SS, in seconds;
// "end" gives kEnd. False for any other text. Times too large for the contest clock are
// held at the largest one.
bool parseContestTime(std::string_view text, Snapshot& snapshot);

// The usage text of --help, ending in a line end; `platformNote` (if any) follows the rest.
std::string usageText(std::string_view platformNote);

// "standings " and the version.
std::string versionText();

#endif  // STANDINGS_APP_OPTIONS_H_
