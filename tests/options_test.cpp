/*
 * Checks parseOptions, which turns the argument list into ParsedOptions with an empty error on
 * success or a message otherwise, and modeFor, which picks the program's mode from the parsed
 * Options. Tables of argument lists cover what each option stores, the errors for bad values and
 * clashing options, and how quoted arguments are escaped in messages. Other tests check what
 * usageText and versionText contain. Times are stored in seconds: a bare number counts minutes,
 * and H:MM or H:MM:SS count hours, so 240 and 4:00 both give 14400. Counts below zero clamp to
 * zero.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Action = Options::Action;
using Kind = Snapshot::Kind;

// The defaults are what an empty argument list yields, so a row that lists only the action, as
// {Action::kHelp}, still expects runlog.txt, kNone and a value of 0.
struct Expected {
  Action action = Action::kReplay;
  std::string path = "runlog.txt";
  Kind kind = Kind::kNone;
  int64_t value = 0;
};

// Worked times: 1:02:03 is 3600 + 120 + 3 = 3723, and 0:59 is 59 minutes, 3540, so two parts read
// as hours and minutes, never minutes and seconds. The huge value lands on 2147483647, the int32_t
// maximum, and --runs -3 lands on 0. After --, an argument that looks like an option becomes the
// run log's path, and a lone - is a path too.
TEST(Options, UnderstoodArgumentLists) {
  struct Case {
    std::vector<std::string_view> args;
    Expected expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{"contest/runlog.txt"}, {Action::kReplay, "contest/runlog.txt"}},
      {{"-h"}, {Action::kHelp}},
      {{"--help"}, {Action::kHelp}},
      // Help and version end the parsing: what follows is not looked at.
      {{"a.txt", "--help", "--bogus"}, {Action::kHelp, "a.txt"}},
      {{"-V"}, {Action::kVersion}},
      {{"--version"}, {Action::kVersion}},
      {{"--at", "240"}, {Action::kReplay, "runlog.txt", Kind::kTime, 14400}},
      {{"--at=240"}, {Action::kReplay, "runlog.txt", Kind::kTime, 14400}},
      {{"--at", "0"}, {Action::kReplay, "runlog.txt", Kind::kTime, 0}},
      {{"--at", "4:00"}, {Action::kReplay, "runlog.txt", Kind::kTime, 14400}},
      {{"--at", "1:02:03"}, {Action::kReplay, "runlog.txt", Kind::kTime, 3723}},
      {{"--at", "0:59"}, {Action::kReplay, "runlog.txt", Kind::kTime, 3540}},
      {{"--at", "end"}, {Action::kReplay, "runlog.txt", Kind::kEnd, 0}},
      // Beyond what a run's time can hold: every run is at or before it.
      {{"--at", "99999999999999999999"}, {Action::kReplay, "runlog.txt", Kind::kTime, 2147483647}},
      {{"--runs", "5", "log.txt"}, {Action::kReplay, "log.txt", Kind::kRuns, 5}},
      {{"--runs=0"}, {Action::kReplay, "runlog.txt", Kind::kRuns, 0}},
      {{"--runs", "-3"}, {Action::kReplay, "runlog.txt", Kind::kRuns, 0}},
      // The last of two values for the same option counts.
      {{"--at", "10", "--at", "20"}, {Action::kReplay, "runlog.txt", Kind::kTime, 1200}},
      {{"--", "--at"}, {Action::kReplay, "--at"}},
      {{"-"}, {Action::kReplay, "-"}},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    // Joins the arguments, each after a space, so a failing row shows which list it came from.
    std::string args;
    for (std::string_view arg : c.args) args.append(" ").append(arg);
    EXPECT_EQ(parsed.error, "") << args;
    EXPECT_EQ(parsed.options.action, c.expected.action) << args;
    EXPECT_EQ(parsed.options.runlogPath, c.expected.path) << args;
    EXPECT_EQ(parsed.options.snapshot.kind, c.expected.kind) << args;
    EXPECT_EQ(parsed.options.snapshot.value, c.expected.value) << args;
  }
}

// --start and --start-runs fill options.start and leave snapshot at kNone, which is how the replay
// is told where to open without printing one screen. --follow keeps its text as given, even
// non-ASCII text, or a value joined by = that looks like an option. As with --at, the later value
// wins.
TEST(Options, StartAndFollow) {
  struct Case {
    std::vector<std::string_view> args;
    Kind kind;
    int64_t value;
    std::optional<std::string> follow;
  };
  const Case cases[] = {
      {{"--start", "2:00"}, Kind::kTime, 7200, std::nullopt},
      {{"--start=120"}, Kind::kTime, 7200, std::nullopt},
      {{"--start", "end"}, Kind::kEnd, 0, std::nullopt},
      {{"--start-runs", "25"}, Kind::kRuns, 25, std::nullopt},
      {{"--start-runs=-1"}, Kind::kRuns, 0, std::nullopt},
      {{"--start", "1", "--start", "2"}, Kind::kTime, 120, std::nullopt},
      {{"--follow", "Team 7"}, Kind::kNone, 0, "Team 7"},
      {{"--follow=--at"}, Kind::kNone, 0, "--at"},
      {{"--follow", "Гамма", "--start-runs", "3"}, Kind::kRuns, 3, "Гамма"},
      {{"--follow", "a", "--follow", "b"}, Kind::kNone, 0, "b"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    // The first argument is enough to tell these rows apart, and every row has at least one.
    const std::string first(c.args.front());
    EXPECT_EQ(parsed.error, "") << first;
    EXPECT_EQ(parsed.options.action, Action::kReplay) << first;
    EXPECT_EQ(parsed.options.snapshot.kind, Kind::kNone) << first;
    EXPECT_EQ(parsed.options.start.kind, c.kind) << first;
    EXPECT_EQ(parsed.options.start.value, c.value) << first;
    EXPECT_EQ(parsed.options.follow, c.follow) << first;
  }
}

// --group must be accepted next to each other family of options, from one screen and export to
// diff, chart, ceremony and replay, and is stored exactly as typed.
TEST(Options, AGroupsBoardInEveryMode) {
  const std::vector<std::vector<std::string_view>> lists = {
      {"--group", "North America"},
      {"--group=north-america", "--at", "4:00"},
      {"--format", "csv", "--group", "North America"},
      {"--group", "North America", "--diff", "1:00", "end"},
      {"--group", "North America", "--history", "a.svg"},
      {"--group", "North America", "--reveal", "--freeze", "4:00"},
      {"--group", "North America", "--follow", "x", "--start", "1:00"},
  };
  for (const std::vector<std::string_view>& args : lists) {
    const ParsedOptions parsed = parseOptions(args);
    EXPECT_EQ(parsed.error, "") << args.back();
    ASSERT_TRUE(parsed.options.group.has_value()) << args.back();
    // Only the = row spells the name differently; the stored value keeps its case and hyphen, so
    // parsing does not normalise the name.
    EXPECT_EQ(*parsed.options.group,
              args[0] == "--group=north-america" ? "north-america" : "North America");
  }
  // Without --group the optional stays empty; an empty name and a missing value give different
  // errors.
  EXPECT_FALSE(parseOptions({}).options.group.has_value());
  EXPECT_EQ(parseOptions({"--group", ""}).error,
            "empty name for '--group': give a group's name or id");
  EXPECT_EQ(parseOptions({"--group"}).error, "option '--group' needs a value");
  EXPECT_NE(usageText("").find("--group NAME"), std::string::npos);
}

// Only a prefix of each message is compared, so a row can give just the start while the full text
// adds a hint, as the --start and --follow rows show. Times need two-digit minutes, minutes and
// seconds below 60, at most three parts, and no sign or unit, and only lowercase end is taken.
// Clash messages name the options in a fixed order whatever order they came in: --at before
// --start in both rows.
TEST(Options, Errors) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--at"}, "option '--at' needs a value"},
      {{"--runs"}, "option '--runs' needs a value"},
      {{"a.txt", "b.txt"}, "unexpected argument 'b.txt': only one run log can be read"},
      {{"--at", "4:0"}, "bad time '4:0' for '--at'"},
      {{"--at", "4:60"}, "bad time '4:60' for '--at'"},
      {{"--at", "1:00:60"}, "bad time '1:00:60' for '--at'"},
      {{"--at", "1:00:00:00"}, "bad time '1:00:00:00' for '--at'"},
      {{"--at", "-5"}, "bad time '-5' for '--at'"},
      {{"--at", "4h"}, "bad time '4h' for '--at'"},
      {{"--at", ""}, "bad time '' for '--at'"},
      {{"--at", "End"}, "bad time 'End' for '--at'"},
      {{"--runs", "many"}, "bad count 'many' for '--runs'"},
      {{"--runs", "1.5"}, "bad count '1.5' for '--runs'"},
      {{"--at", "10", "--runs", "3"}, "'--at' and '--runs' cannot be used together"},
      {{"--runs", "3", "--at", "end"}, "'--at' and '--runs' cannot be used together"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--start"}, "option '--start' needs a value"},
      {{"--start-runs"}, "option '--start-runs' needs a value"},
      {{"--follow"}, "option '--follow' needs a value"},
      {{"--start", "4h"}, "bad time '4h' for '--start': give minutes (240), H:MM (4:00)"},
      {{"--start-runs", "x"}, "bad count 'x' for '--start-runs': give a whole number"},
      {{"--follow", ""}, "empty text for '--follow': give part of a team's name"},
      {{"--follow="}, "empty text for '--follow'"},
      {{"--start", "1", "--at", "2"}, "'--at' and '--start' cannot be used together"},
      {{"--at", "2", "--start", "1"}, "'--at' and '--start' cannot be used together"},
      {{"--runs", "2", "--start-runs", "1"}, "'--runs' and '--start-runs' cannot be used together"},
      {{"--start-runs", "1", "--at", "end"}, "'--at' and '--start-runs' cannot be used together"},
      {{"--start", "1", "--start-runs", "1"}, "'--start' and '--start-runs' cannot be used together"},
      {{"--start-runs", "1", "--start", "1"}, "'--start' and '--start-runs' cannot be used together"},
      {{"--follow", "x", "--at", "1"}, "'--at' and '--follow' cannot be used together"},
      {{"--runs", "1", "--follow", "x"}, "'--runs' and '--follow' cannot be used together"},
      {{"--startx", "1"}, "unknown option '--startx'"},
      {{"--start", "1", "--format", "csv"}, "'--start' and '--format' cannot be used together"},
      {{"--format=table", "--start-runs", "2"},
       "'--start-runs' and '--format' cannot be used together"},
      {{"--follow", "x", "--format", "json"}, "'--follow' and '--format' cannot be used together"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    // If parsing wrongly succeeds, the empty error's prefix is empty and cannot equal a nonempty
    // expected text, so the row still fails.
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << c.args.back();
  }
}

// A file name or value with escape sequences, a line feed or bytes that are no UTF-8 goes
// into the message escaped, wherever the message quotes an argument.
TEST(Options, ErrorsQuoteArgumentsEscaped) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  // The escapes match messageText's forms. For an unknown --name=value only the part before = is
  // quoted, and for --help=value the message names no value at all.
  const Case cases[] = {
      {{"--\x1b]0;pwned\x07"}, "unknown option '--\\033]0;pwned\\007'"},
      {{"-\n"}, "unknown option '-\\n'"},
      {{"--at=\x1b[2J"}, "bad time '\\033[2J' for '--at'"},
      {{"--at", "1\n2"}, "bad time '1\\n2' for '--at'"},
      {{"--runs", "\xff\xe2\x80\xae"}, "bad count '\\xff\\u202e' for '--runs'"},
      {{"a.txt", "b\r\n.txt"}, "unexpected argument 'b\\r\\n.txt': only one run log can be read"},
      {{"--x\x1b[2J=1"}, "unknown option '--x\\033[2J'"},
      {{"--help=\x1b"}, "option '--help' takes no value"},
      {{"--runs=\x1b"}, "bad count '\\033' for '--runs'"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << parsed.error;
    // Beyond the prefix, none of the raw control or non-UTF-8 bytes used in these rows may appear
    // anywhere in the message, including any hint after the prefix.
    EXPECT_EQ(parsed.error.find_first_of("\x1b\n\r\x07\xff"), std::string::npos) << parsed.error;
  }
}

// usageText takes a platform note and must carry it word for word, along with each option and key
// in the list. rfind from position 0 can only match at the start, so the version text must begin
// with standings and a space.
TEST(Options, HelpNamesEveryOptionAndThePlatformNote) {
  const std::string help = usageText("On the console: a note.\n");
  for (const char* wanted : {"--at TIME", "--runs N", "--start TIME", "--start-runs N",
                             "--follow TEXT", "--help", "--version", "Esc", "Space", "Ctrl+Right",
                             "Page Up", "  /  ", "n, N", "NO_COLOR", "On the console: a note."}) {
    EXPECT_NE(help.find(wanted), std::string::npos) << wanted;
  }
  EXPECT_EQ(versionText().rfind("standings ", 0), 0u);
}

// --format alone sets the snapshot to kEnd, but next to --at or --runs it keeps theirs; --history
// alone leaves it at kNone. --top defaults to 10. A history file may be -, or a name starting with
// a dash when given after =. csvRaw stays off unless it is asked for.
TEST(Options, ExportsUnderstood) {
  struct Case {
    std::vector<std::string_view> args;
    OutputFormat format;
    Kind kind;  // --format alone stands for the end
    std::string history;
    int32_t top;
  };
  const Case cases[] = {
      {{}, OutputFormat::kScreen, Kind::kNone, "", 10},
      {{"--format", "csv"}, OutputFormat::kCsv, Kind::kEnd, "", 10},
      {{"--format=json", "--at", "60"}, OutputFormat::kJson, Kind::kTime, "", 10},
      {{"--runs", "5", "--format", "html"}, OutputFormat::kHtml, Kind::kRuns, "", 10},
      {{"--format", "table"}, OutputFormat::kTable, Kind::kEnd, "", 10},
      {{"--format", "screen"}, OutputFormat::kScreen, Kind::kEnd, "", 10},
      {{"--history", "c.svg"}, OutputFormat::kScreen, Kind::kNone, "c.svg", 10},
      {{"--history=c.svg", "--top", "3"}, OutputFormat::kScreen, Kind::kNone, "c.svg", 3},
      {{"--top=100", "--history", "-"}, OutputFormat::kScreen, Kind::kNone, "-", 100},
      {{"--history", "c.svg", "--format", "csv"}, OutputFormat::kCsv, Kind::kEnd, "c.svg", 10},
      {{"--history=-x.svg"}, OutputFormat::kScreen, Kind::kNone, "-x.svg", 10},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    std::string args;
    for (std::string_view arg : c.args) args.append(" ").append(arg);
    EXPECT_EQ(parsed.error, "") << args;
    EXPECT_EQ(parsed.options.format, c.format) << args;
    EXPECT_EQ(parsed.options.snapshot.kind, c.kind) << args;
    EXPECT_EQ(parsed.options.historyPath, c.history) << args;
    EXPECT_EQ(parsed.options.top, c.top) << args;
    EXPECT_FALSE(parsed.options.csvRaw) << args;
  }
}

// The CSV's names unguarded: with --format csv only.
TEST(Options, CsvRaw) {
  // --csv-raw may come before --format csv and among other arguments, so its need for csv can only
  // be checked once the whole list is read.
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"--format", "csv", "--csv-raw"},
        std::vector<std::string_view>{"--csv-raw", "--at", "60", "--format=csv", "log.txt"}}) {
    const ParsedOptions parsed = parseOptions(args);
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.csvRaw);
    EXPECT_EQ(parsed.options.format, OutputFormat::kCsv);
  }
  // Without csv, whether no format or another one was given, the same error comes back; --csv-raw
  // also takes no value even when csv is given.
  EXPECT_EQ(parseOptions({"--csv-raw"}).error, "'--csv-raw' needs '--format csv'");
  EXPECT_EQ(parseOptions({"--format", "json", "--csv-raw"}).error,
            "'--csv-raw' needs '--format csv'");
  EXPECT_EQ(parseOptions({"--csv-raw=yes", "--format", "csv"}).error,
            "option '--csv-raw' takes no value");
  EXPECT_NE(usageText("").find("--csv-raw"), std::string::npos);
}

// Format names are lowercase only. A separate --history value that starts with -- is refused as
// having no file name, just as an empty one after = is. --top must lie from 1 to 100 and needs
// --history or --diff. --projector asks for --format html, with a different message when another
// format was given.
TEST(Options, ExportErrors) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--format", "xml"},
       "unknown format 'xml' for '--format': give screen, table, csv, json or html"},
      {{"--format", "CSV"}, "unknown format 'CSV' for '--format'"},
      {{"--format"}, "option '--format' needs a value"},
      {{"--history"}, "option '--history' needs a value"},
      {{"--history="}, "option '--history' needs a file name"},
      {{"--history", "--top", "5"}, "option '--history' needs a file name"},
      {{"--history", "c.svg", "--top", "0"},
       "bad count '0' for '--top': give a whole number from 1 to 100"},
      {{"--history", "c.svg", "--top", "101"}, "bad count '101' for '--top'"},
      {{"--history", "c.svg", "--top", "-3"}, "bad count '-3' for '--top'"},
      {{"--history", "c.svg", "--top", "ten"}, "bad count 'ten' for '--top'"},
      {{"--top", "5"}, "'--top' needs '--history' or '--diff'"},
      {{"--projector"}, "'--projector' is for the HTML page: give '--format html' too"},
      {{"--projector", "--format", "csv"}, "'--projector' goes with '--format html' only"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << c.args.back();
    // Also requires some error, so each row states outright that parsing fails.
    EXPECT_FALSE(parsed.error.empty()) << c.args.back();
  }
}

// What the program does, from the command line: help and version before all, the ceremony
// before an export, an export before a screen, a moment before the replay, and the chart
// alone only where nothing opens the replay.
TEST(Options, TheModeTheyChoose) {
  struct Case {
    std::vector<std::string_view> args;
    Mode mode;
  };
  // Worked choices: --history alone charts, but with --start or --follow it opens the replay, and
  // with --at it prints one screen. --format screen beside --history stays one screen. --reveal
  // wins over --follow. --diff stays kDiff even with --format csv and --top.
  const Case cases[] = {
      {{}, Mode::kReplay},
      {{"log.txt"}, Mode::kReplay},
      {{"--help"}, Mode::kHelp},
      {{"--at", "1", "-h"}, Mode::kHelp},
      {{"-V"}, Mode::kVersion},
      {{"--start", "1:00"}, Mode::kReplay},
      {{"--start-runs", "3"}, Mode::kReplay},
      {{"--follow", "x"}, Mode::kReplay},
      {{"--at", "1:00"}, Mode::kOneScreen},
      {{"--runs", "3"}, Mode::kOneScreen},
      {{"--format", "screen"}, Mode::kOneScreen},
      {{"--format", "screen", "--history", "c.svg"}, Mode::kOneScreen},
      {{"--format", "csv"}, Mode::kExport},
      {{"--runs", "3", "--format", "json", "--history", "c.svg"}, Mode::kExport},
      {{"--history", "c.svg"}, Mode::kChart},
      {{"--history", "c.svg", "--top", "3"}, Mode::kChart},
      {{"--history", "c.svg", "--start", "1"}, Mode::kReplay},
      {{"--history", "c.svg", "--follow", "x"}, Mode::kReplay},
      {{"--history", "c.svg", "--at", "1"}, Mode::kOneScreen},
      {{"--reveal"}, Mode::kCeremony},
      {{"--reveal", "--freeze", "4:00", "--follow", "x"}, Mode::kCeremony},
      {{"--diff", "1:00", "end"}, Mode::kDiff},
      {{"--diff", "1:00", "end", "--format", "csv", "--top", "5"}, Mode::kDiff},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    std::string args;
    for (std::string_view arg : c.args) args.append(" ").append(arg);
    ASSERT_EQ(parsed.error, "") << args;
    // modeFor reads only the parsed options, so each row first asserts that the list parses.
    EXPECT_EQ(modeFor(parsed.options), c.mode) << args;
  }
}

// --diff A B: two moments, each a time as --at takes it or runs:N; --top with it lists the
// largest moves only.
TEST(Options, DiffUnderstood) {
  // topGiven tells a typed --top apart from the default of 10, which top alone cannot do.
  struct Case {
    std::vector<std::string_view> args;
    Snapshot a;
    Snapshot b;
    OutputFormat format;
    bool topGiven;
    int32_t top;
  };
  // runs:-5 clamps to 0 like --runs. --diff=60 takes its first moment after = and its second from
  // the next argument, 60 minutes giving 3600. --format and --top may come before --diff.
  const Case cases[] = {
      {{"--diff", "4:00", "end"}, {Kind::kTime, 14400}, {Kind::kEnd, 0}, OutputFormat::kScreen,
       false, 10},
      {{"--diff", "runs:100", "240"}, {Kind::kRuns, 100}, {Kind::kTime, 14400},
       OutputFormat::kScreen, false, 10},
      {{"--diff", "end", "runs:0", "--format", "json"}, {Kind::kEnd, 0}, {Kind::kRuns, 0},
       OutputFormat::kJson, false, 10},
      {{"--format", "csv", "--diff", "1:00:00", "runs:-5", "--top", "3"}, {Kind::kTime, 3600},
       {Kind::kRuns, 0}, OutputFormat::kCsv, true, 3},
      {{"--diff=60", "120"}, {Kind::kTime, 3600}, {Kind::kTime, 7200}, OutputFormat::kScreen,
       false, 10},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    std::string args;
    for (std::string_view arg : c.args) args.append(" ").append(arg);
    ASSERT_EQ(parsed.error, "") << args;
    ASSERT_TRUE(parsed.options.diff.has_value()) << args;
    EXPECT_EQ(parsed.options.diff->a.kind, c.a.kind) << args;
    EXPECT_EQ(parsed.options.diff->a.value, c.a.value) << args;
    EXPECT_EQ(parsed.options.diff->b.kind, c.b.kind) << args;
    EXPECT_EQ(parsed.options.diff->b.value, c.b.value) << args;
    EXPECT_EQ(parsed.options.format, c.format) << args;
    EXPECT_EQ(parsed.options.topGiven, c.topGiven) << args;
    EXPECT_EQ(parsed.options.top, c.top) << args;
  }
}

// One value fails the same way as none. A moment is a time or runs: followed by a whole number, so
// an empty count is bad. --diff clashes with the moment, follow, ceremony and chart options, and
// the --reveal row names --reveal first because messages keep a fixed order. html is refused,
// while json and csv pass.
TEST(Options, DiffErrors) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--diff", "4:00"}, "option '--diff' needs two values"},
      {{"--diff"}, "option '--diff' needs two values"},
      {{"--diff", "4:00", "soon"},
       "bad moment 'soon' for '--diff': give a time as for '--at' (240, 4:00, end) or runs:N"},
      {{"--diff", "runs:x", "end"}, "bad moment 'runs:x' for '--diff'"},
      {{"--diff", "runs:", "end"}, "bad moment 'runs:' for '--diff'"},
      {{"--diff", "1", "2", "--at", "3"}, "'--diff' and '--at' cannot be used together"},
      {{"--diff", "1", "2", "--runs", "3"}, "'--diff' and '--runs' cannot be used together"},
      {{"--diff", "1", "2", "--follow", "x"}, "'--diff' and '--follow' cannot be used together"},
      {{"--diff", "1", "2", "--reveal"}, "'--reveal' and '--diff' cannot be used together"},
      {{"--diff", "1", "2", "--history", "c.svg"},
       "'--diff' and '--history' cannot be used together"},
      {{"--diff", "1", "2", "--format", "html"},
       "'--diff' writes text, csv or json: not '--format html'"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    std::string args;
    for (std::string_view arg : c.args) args.append(" ").append(arg);
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << args;
    EXPECT_FALSE(parsed.error.empty()) << args;
  }
}

// The HTML page's own options: --projector, and --medals without a ceremony.
TEST(Options, ThePagesOptions) {
  // --medals is read without --reveal: medalsGiven is set and the third number lands in bronze,
  // yet the mode stays kExport, since no ceremony is asked for.
  const ParsedOptions page =
      parseOptions({"--format", "html", "--projector", "--medals", "1,2,3"});
  ASSERT_EQ(page.error, "");
  EXPECT_TRUE(page.options.projector);
  EXPECT_TRUE(page.options.ceremony.medalsGiven);
  EXPECT_EQ(page.options.ceremony.medals.bronze, 3);
  EXPECT_EQ(modeFor(page.options), Mode::kExport);
  // projector stays off unless the flag is given.
  EXPECT_FALSE(parseOptions({"--format", "html"}).options.projector);
}

// The help must name each export option with its placeholder, the diff's runs:N moment and
// --projector.
TEST(Options, HelpNamesTheExports) {
  const std::string help = usageText("");
  for (const char* wanted : {"--format FORMAT", "--history FILE", "--top N", "csv", "json",
                             "html", "table", "--diff A B", "runs:N", "--projector"}) {
    EXPECT_NE(help.find(wanted), std::string::npos) << wanted;
  }
}

}  // namespace
