// The command line: standings [OPTIONS] [RUNLOG]. One table in options.cpp holds every option
// (its name, the form of its value, its line of --help and what it sets), and one the rules
// of which options go together; the parser, --help and the usage errors all come from them.
// Parsing is pure, so that every argument list can be tested without starting the program;
// so is the mode the options choose.
#ifndef STANDINGS_APP_OPTIONS_H_
#define STANDINGS_APP_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standings/reveal.h"

// A moment of the contest: how far a one-screen run (--at, --runs) goes, or where the
// replay opens (--start, --start-runs).
struct Snapshot {
  enum class Kind { kNone, kTime, kRuns, kEnd };
  Kind kind = Kind::kNone;
  int64_t value = 0;  // seconds for kTime, runs for kRuns
};

// What the standings of a one-screen run are written as (the formats: exports.h).
enum class OutputFormat { kScreen, kTable, kCsv, kJson, kHtml };

// The ceremony's options: --reveal, --freeze TIME, --medals G,S,B[+E], --group-winners and
// --results FILE.
struct CeremonyOptions {
  bool reveal = false;                // the ceremony instead of the replay
  std::optional<int32_t> freezeTime;  // seconds; without it the contest's own
  Medals medals;
  bool medalsGiven = false;
  std::optional<std::string> resultsPath;  // the final results to reveal to
  bool groupWinners = false;               // each group's best team named too
};

// The two moments of --diff A B.
struct DiffMoments {
  Snapshot a;
  Snapshot b;
};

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
  // --top: the teams the chart follows (the first ones at the end), or the moves a diff
  // lists (the largest).
  int32_t top = 10;
  bool topGiven = false;
  CeremonyOptions ceremony;
  std::optional<DiffMoments> diff;  // --diff A B
  bool projector = false;           // --projector: the HTML page for a projector
  // --group: the board of one group's teams, by the group's name or id (boards.h); none:
  // every team.
  std::optional<std::string> group;
  // A contest followed as it runs: --live FILE (a file that grows; `runlogPath` names it),
  // a contest server's user (the password is never on the command line) and its own
  // certificate authority.
  bool live = false;
  std::optional<std::string> user;
  std::string caFile;
  // --every SECONDS --output FILE: the export rewritten into FILE every SECONDS while the
  // contest runs; --output alone: written there once.
  int32_t everySeconds = 0;
  std::string outputPath;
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

// What the program does, as the options choose it (program.cpp does each).
enum class Mode {
  kHelp,       // the usage, keys and options on standard output
  kVersion,    // the name and version
  kReplay,     // the key loop over the runs: the full-screen view on a terminal, whole
               // screens to a file or pipe (the console tells which); the chart first
  kOneScreen,  // the screen at a moment (--at, --runs, --format screen); the chart first
  kExport,     // the standings at a moment in another format; the chart first
  kChart,      // the chart of the contest's course, and nothing else
  kCeremony,   // the key loop over the reveal of a frozen board
  kDiff,       // two moments side by side (--diff), as text or in an export's format
  kLiveExport, // an export rewritten into a file as the contest runs (--every)
};

// The mode of options that parseOptions understood.
Mode modeFor(const Options& options);

// A contest time as --at takes it: minutes ("240"), H:MM ("4:00") or H:MM:SS, in seconds;
// "end" gives kEnd. False for any other text. Times too large for the contest clock are
// held at the largest one.
bool parseContestTime(std::string_view text, Snapshot& snapshot);

// A moment of --diff: a time as parseContestTime takes it, or "runs:N", the first N runs.
bool parseMoment(std::string_view text, Snapshot& snapshot);

// The freeze a ceremony starts from: --freeze, else the contest's own; none without either.
std::optional<int32_t> ceremonyFreezeTime(const CeremonyOptions& options,
                                          std::optional<int32_t> contestFreezeTime);

// The usage text of --help, ending in a line end; `platformNote` (if any) follows the rest.
std::string usageText(std::string_view platformNote);

// "standings " and the version.
std::string versionText();

#endif  // STANDINGS_APP_OPTIONS_H_
