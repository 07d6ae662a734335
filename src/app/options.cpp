#include "app/options.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "app/exports.h"
#include "app/keys.h"
#include "app/message_text.h"

#ifndef STANDINGS_VERSION
#define STANDINGS_VERSION "unknown"
#endif

namespace {

constexpr int64_t kLargestTime = std::numeric_limits<int32_t>::max();

bool isDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of plain digits, held at `ceiling` when larger.
int64_t digitsValue(std::string_view digits, int64_t ceiling) {
  int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value >= ceiling) return ceiling;
  }
  return value;
}

// Two digits from 00 to 59: the minutes or seconds of a clock time.
bool sixtieths(std::string_view text, int64_t& value) {
  if (text.size() != 2 || !isDigits(text)) return false;
  value = digitsValue(text, 100);
  return value < 60;
}

bool parseRunCount(std::string_view text, Snapshot& snapshot) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (!isDigits(text)) return false;
  snapshot.kind = Snapshot::Kind::kRuns;
  // Past either end it is the same screen as at that end.
  snapshot.value = negative ? 0 : digitsValue(text, std::numeric_limits<int64_t>::max() / 10);
  return true;
}

// "G,S,B" or "G,S,B+E": counts of plain digits, each held at the largest int; E is the extra
// bronze medals.
bool parseMedals(std::string_view text, Medals& medals) {
  int32_t* const counts[] = {&medals.gold, &medals.silver, &medals.bronze, &medals.extraBronze};
  medals.extraBronze = 0;
  for (size_t i = 0; i < 4; ++i) {
    const char separator = i < 2 ? ',' : '+';
    const size_t end = i < 3 ? text.find(separator) : std::string_view::npos;
    if (i < 2 && end == std::string_view::npos) return false;
    const std::string_view count = text.substr(0, end);
    if (!isDigits(count)) return false;
    *counts[i] = static_cast<int32_t>(digitsValue(count, std::numeric_limits<int32_t>::max()));
    if (end == std::string_view::npos) return i >= 2;
    text = text.substr(end + 1);
    // A separator ends with a count after it.
    if (text.empty()) return false;
  }
  return false;
}

// An argument as it goes into an error: escaped, so that the message stays one harmless line.
std::string quoted(std::string_view text) { return "'" + messageText(text) + "'"; }

// An option as the command line gave it: its name and its values.
struct Given {
  std::string_view name;
  std::array<std::string_view, 2> values;
  bool separate = true;  // the values are arguments of their own, not "--name=value"
  std::string_view value() const { return values[0]; }
};

// Sets what the option says in `options`: empty when understood, otherwise the problem in a
// few words.
using Take = std::string (*)(const Given& given, Options& options);

std::string takeTime(const Given& given, Snapshot& snapshot) {
  if (parseContestTime(given.value(), snapshot)) return {};
  return "bad time " + quoted(given.value()) + " for '" + std::string(given.name) +
         "': give minutes (240), H:MM (4:00), H:MM:SS or end";
}

std::string takeCount(const Given& given, Snapshot& snapshot) {
  if (parseRunCount(given.value(), snapshot)) return {};
  return "bad count " + quoted(given.value()) + " for '" + std::string(given.name) +
         "': give a whole number";
}

struct OptionRow {
  std::string_view name;   // "--at"
  std::string_view alias;  // a short name ("-h"); empty for none
  // The form of its values in --help, a word for each ("TIME"); empty: it takes none. Values
  // follow as arguments of their own, or the first as "--name=value".
  std::string_view form;
  // Its text in --help: a paragraph, wrapped there at kHelpWidth columns, or lines broken by
  // hand with '\n'. "{formats}" stands for the formats of --format.
  std::string_view help;
  Take take;
};

// Every option, in the order --help tells them.
constexpr OptionRow kOptions[] = {
    {"--at", "", "TIME",
     "write the standings at contest time TIME and exit: the leading\n"
     "submissions up to TIME; minutes (240), H:MM (4:00), H:MM:SS, or end",
     [](const Given& given, Options& options) { return takeTime(given, options.snapshot); }},
    {"--runs", "", "N", "write the standings after the first N submissions and exit",
     [](const Given& given, Options& options) { return takeCount(given, options.snapshot); }},
    {"--start", "", "TIME",
     "open the replay at contest time TIME, as --at shows it; keys from a pipe then go on from "
     "there",
     [](const Given& given, Options& options) { return takeTime(given, options.start); }},
    {"--start-runs", "", "N", "open the replay with the first N submissions applied",
     [](const Given& given, Options& options) { return takeCount(given, options.start); }},
    {"--follow", "", "TEXT",
     "the view follows the first team whose name contains TEXT, as if found with /",
     [](const Given& given, Options& options) -> std::string {
       if (given.value().empty()) return "empty text for '--follow': give part of a team's name";
       options.follow = std::string(given.value());
       return {};
     }},
    {"--format", "", "FORMAT",
     "write the standings at that moment (without --at or --runs: at the end) as FORMAT: "
     "{formats}, and exit",
     [](const Given& given, Options& options) -> std::string {
       const std::optional<OutputFormat> format = formatNamed(given.value());
       if (!format) {
         return "unknown format " + quoted(given.value()) + " for '--format': give " +
                formatNames();
       }
       options.format = *format;
       return {};
     }},
    {"--csv-raw", "", "",
     "with --format csv: names and labels exactly as the contest has them; without it, one "
     "that starts with = + - or @ (a formula to a spreadsheet) gets a ' in front",
     [](const Given&, Options& options) -> std::string {
       options.csvRaw = true;
       return {};
     }},
    {"--history", "", "FILE",
     "write the course of the contest to FILE as an SVG chart: the rank of each of the top "
     "teams at the end, minute by minute",
     [](const Given& given, Options& options) -> std::string {
       const std::string_view path = given.value();
       // A separate value that looks like an option is taken for a forgotten file name, not
       // for a file to write over.
       if (path.empty() || (given.separate && path.size() > 1 && path[0] == '-')) {
         return "option '--history' needs a file name";
       }
       options.historyPath = std::string(path);
       return {};
     }},
    {"--top", "", "N",
     "the teams --history follows: the first N at the end (10); with --diff, only the N "
     "largest moves, largest first; at most 100",
     [](const Given& given, Options& options) -> std::string {
       const std::string_view value = given.value();
       const int64_t top = isDigits(value) ? digitsValue(value, kMaxHistoryTop + 1) : 0;
       if (top < 1 || top > kMaxHistoryTop) {
         return "bad count " + quoted(value) + " for '--top': give a whole number from 1 to " +
                std::to_string(kMaxHistoryTop);
       }
       options.top = static_cast<int32_t>(top);
       options.topGiven = true;
       return {};
     }},
    {"--diff", "", "A B",
     "write every team's rank, problems solved and penalty at moment A and at moment B and how "
     "far it moved, in B's order, and exit; A and B are times as for --at, or runs:N (after "
     "the first N submissions); as text, or as csv or json with --format",
     [](const Given& given, Options& options) -> std::string {
       DiffMoments moments;
       for (size_t i = 0; i < 2; ++i) {
         if (!parseMoment(given.values[i], i == 0 ? moments.a : moments.b)) {
           return "bad moment " + quoted(given.values[i]) +
                  " for '--diff': give a time as for '--at' (240, 4:00, end) or runs:N";
         }
       }
       options.diff = moments;
       return {};
     }},
    {"--projector", "", "",
     "with --format html: a page for a projector, in large type, whose board rolls slowly "
     "up under its header",
     [](const Given&, Options& options) -> std::string {
       options.projector = true;
       return {};
     }},
    {"--group", "", "NAME",
     "the board of one group's teams (a region, a division), ranked among themselves: NAME is "
     "the group's name or id, hidden groups too; in every mode. In the view g goes on through "
     "the groups",
     [](const Given& given, Options& options) -> std::string {
       if (given.value().empty()) return "empty name for '--group': give a group's name or id";
       options.group = std::string(given.value());
       return {};
     }},
    {"--live", "", "FILE",
     "the contest is an event feed in FILE that grows: read on as lines are appended, until "
     "the feed's end or Esc",
     [](const Given& given, Options& options) -> std::string {
       if (given.value().empty()) return "option '--live' needs a file name";
       options.live = true;
       options.runlogPath = std::string(given.value());
       return {};
     }},
    {"--user", "", "NAME",
     "the contest server's user; the password comes from STANDINGS_PASSWORD, else is asked "
     "on the terminal",
     [](const Given& given, Options& options) -> std::string {
       options.user = std::string(given.value());
       return {};
     }},
    {"--cacert", "", "FILE",
     "the certificate authority (PEM) that the contest server's certificate is checked "
     "against, where it has its own",
     [](const Given& given, Options& options) -> std::string {
       if (given.value().empty()) return "option '--cacert' needs a file name";
       options.caFile = std::string(given.value());
       return {};
     }},
    {"--every", "", "SECONDS",
     "with --format and --output: while the contest runs, the export is written again every "
     "SECONDS (1 to 86400), and once more at its end",
     [](const Given& given, Options& options) -> std::string {
       const std::string_view value = given.value();
       const int64_t seconds = isDigits(value) ? digitsValue(value, 86401) : 0;
       if (seconds < 1 || seconds > 86400) {
         return "bad period " + quoted(value) +
                " for '--every': give whole seconds from 1 to 86400";
       }
       options.everySeconds = static_cast<int32_t>(seconds);
       return {};
     }},
    {"--output", "", "FILE",
     "with --format: the export is written to FILE (whole, or not at all) instead of "
     "standard output",
     [](const Given& given, Options& options) -> std::string {
       const std::string_view path = given.value();
       if (path.empty() || (given.separate && path.size() > 1 && path[0] == '-')) {
         return "option '--output' needs a file name";
       }
       options.outputPath = std::string(path);
       return {};
     }},
    {"--reveal", "", "", "the awards ceremony instead of the replay",
     [](const Given&, Options& options) -> std::string {
       options.ceremony.reveal = true;
       return {};
     }},
    {"--freeze", "", "TIME",
     "the ceremony's freeze: submissions from TIME on are hidden; minutes (240), H:MM (4:00) "
     "or H:MM:SS. Needed unless the contest gives its own",
     [](const Given& given, Options& options) -> std::string {
       Snapshot time;
       // "end" is a replay's screen, not a moment the board could freeze at.
       if (!parseContestTime(given.value(), time) || time.kind != Snapshot::Kind::kTime) {
         return "bad time " + quoted(given.value()) +
                " for '--freeze': give minutes (240), H:MM (4:00) or H:MM:SS";
       }
       options.ceremony.freezeTime = static_cast<int32_t>(time.value);
       return {};
     }},
    {"--medals", "", "G,S,B[+E]",
     "the medals: ranks 1 to G gold, up to G+S silver, up to G+S+B bronze (default 4,4,4), "
     "and E extra bronze medals after those (4,4,4+1); rank 1 is the winner. For the "
     "ceremony, the medals a team can still win in the view (p), the settled awards of "
     "--format csv and json, and shaded on the page of --format html",
     [](const Given& given, Options& options) -> std::string {
       Medals medals;
       if (!parseMedals(given.value(), medals)) {
         return "bad medals " + quoted(given.value()) +
                " for '--medals': give the gold, silver and bronze counts, as 4,4,4, or "
                "4,4,4+1 for an extra bronze medal";
       }
       options.ceremony.medals = medals;
       options.ceremony.medalsGiven = true;
       return {};
     }},
    {"--group-winners", "", "",
     "the ceremony also names the best team of each group of the feed (a region), as soon as "
     "no other team of the group can still reach it",
     [](const Given&, Options& options) -> std::string {
       options.ceremony.groupWinners = true;
       return {};
     }},
    {"--results", "", "FILE",
     "the ceremony's final results: the contest's final scoreboard (JSON) or its full event "
     "feed; each pending result is revealed to them",
     [](const Given& given, Options& options) -> std::string {
       if (given.value().empty()) return "option '--results' needs a file name";
       options.ceremony.resultsPath = std::string(given.value());
       return {};
     }},
    {"--help", "-h", "", "show this help and exit",
     [](const Given&, Options& options) -> std::string {
       options.action = Options::Action::kHelp;
       return {};
     }},
    {"--version", "-V", "", "show the version and exit",
     [](const Given&, Options& options) -> std::string {
       options.action = Options::Action::kVersion;
       return {};
     }},
};

// How many values an option takes: the words of its form.
constexpr size_t valueCount(const OptionRow& row) {
  if (row.form.empty()) return 0;
  size_t words = 1;
  for (char c : row.form) words += c == ' ' ? 1 : 0;
  return words;
}

constexpr bool namesAnOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return true;
  }
  return false;
}

constexpr bool valuesFit() {
  for (const OptionRow& row : kOptions) {
    if (valueCount(row) > std::tuple_size<decltype(Given::values)>::value) return false;
  }
  return true;
}
static_assert(valuesFit(), "an option takes more values than Given holds");

// Which options go together. Each rule names two options of the table.
struct Rule {
  enum class Kind {
    kExcludedAsGiven,  // not together: told as the second is given
    kExcluded,         // not together: told once all are read
    kNeeds,            // `option` needs `other`: told once all are read
  };
  Kind kind;
  std::string_view option;
  std::string_view other;
  // kNeeds: the message, where it says more than "'option' needs 'other'".
  std::string_view message = {};
  // kNeeds: another option that does as well as `other`; empty for none.
  std::string_view orOther = {};
};

using K = Rule::Kind;

// The rules told once all are read are checked in this order, and the first broken is told.
// An exclusion's message names `option` first: "'--at' and '--runs' cannot be used together".
constexpr Rule kRules[] = {
    // A moment is a time or a count; a screen written at once has no replay to open at a
    // moment or to follow a team in.
    {K::kExcludedAsGiven, "--at", "--runs"},
    {K::kExcludedAsGiven, "--at", "--start"},
    {K::kExcludedAsGiven, "--at", "--start-runs"},
    {K::kExcludedAsGiven, "--at", "--follow"},
    {K::kExcludedAsGiven, "--runs", "--start"},
    {K::kExcludedAsGiven, "--runs", "--start-runs"},
    {K::kExcludedAsGiven, "--runs", "--follow"},
    {K::kExcludedAsGiven, "--start", "--start-runs"},
    // A ceremony shows its own board from the freeze on, and nothing else.
    {K::kExcluded, "--reveal", "--at"},
    {K::kExcluded, "--reveal", "--runs"},
    {K::kExcluded, "--reveal", "--start"},
    {K::kExcluded, "--reveal", "--start-runs"},
    {K::kExcluded, "--reveal", "--format"},
    {K::kExcluded, "--reveal", "--history"},
    {K::kExcluded, "--reveal", "--diff"},
    // A diff is two moments of its own, written at once.
    {K::kExcluded, "--diff", "--at"},
    {K::kExcluded, "--diff", "--runs"},
    {K::kExcluded, "--diff", "--start"},
    {K::kExcluded, "--diff", "--start-runs"},
    {K::kExcluded, "--diff", "--follow"},
    {K::kExcluded, "--diff", "--history"},
    {K::kNeeds, "--freeze", "--reveal", "'--freeze' is for the ceremony: give '--reveal' too"},
    {K::kNeeds, "--results", "--reveal", "'--results' is for the ceremony: give '--reveal' too"},
    {K::kNeeds, "--group-winners", "--reveal",
     "'--group-winners' is for the ceremony: give '--reveal' too"},
    {K::kNeeds, "--top", "--history", "'--top' needs '--history' or '--diff'", "--diff"},
    {K::kNeeds, "--projector", "--format",
     "'--projector' is for the HTML page: give '--format html' too"},
    {K::kNeeds, "--every", "--output",
     "'--every' writes a file again and again: give '--output FILE' too"},
    {K::kNeeds, "--output", "--format", "'--output' is for an export: give '--format' too"},
    // An export is written at once: there is no replay to open at a moment or to follow a
    // team in.
    // A file written again as the contest runs is always its last moment.
    {K::kExcluded, "--every", "--at"},
    {K::kExcluded, "--every", "--runs"},
    {K::kExcluded, "--every", "--diff"},
    {K::kExcluded, "--every", "--history"},
    {K::kExcluded, "--start", "--format"},
    {K::kExcluded, "--start-runs", "--format"},
    {K::kExcluded, "--follow", "--format"},
};

constexpr bool rulesNameOptions() {
  for (const Rule& rule : kRules) {
    if (!namesAnOption(rule.option) || !namesAnOption(rule.other)) return false;
    if (!rule.orOther.empty() && !namesAnOption(rule.orOther)) return false;
  }
  return true;
}
static_assert(rulesNameOptions(), "a rule names an option the table does not have");

const OptionRow* optionNamed(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (row.name == name || (!row.alias.empty() && row.alias == name)) return &row;
  }
  return nullptr;
}

std::string excluded(const Rule& rule) {
  return "'" + std::string(rule.option) + "' and '" + std::string(rule.other) +
         "' cannot be used together";
}

// The rule that `row`, given after the options of `given`, breaks at once; empty for none.
std::string brokenAsGiven(const std::vector<const OptionRow*>& given, const OptionRow& row) {
  // The first option given that excludes it is told.
  for (const OptionRow* earlier : given) {
    for (const Rule& rule : kRules) {
      if (rule.kind != K::kExcludedAsGiven || earlier == &row) continue;
      if ((rule.option == earlier->name && rule.other == row.name) ||
          (rule.option == row.name && rule.other == earlier->name)) {
        return excluded(rule);
      }
    }
  }
  return {};
}

// The first rule told once all are read that `given` breaks; empty for none.
std::string brokenAtTheEnd(const std::vector<const OptionRow*>& given) {
  auto isGiven = [&given](std::string_view name) {
    return std::any_of(given.begin(), given.end(),
                       [name](const OptionRow* row) { return row->name == name; });
  };
  for (const Rule& rule : kRules) {
    switch (rule.kind) {
      case K::kExcludedAsGiven:
        break;
      case K::kExcluded:
        if (isGiven(rule.option) && isGiven(rule.other)) return excluded(rule);
        break;
      case K::kNeeds:
        if (isGiven(rule.option) && !isGiven(rule.other) &&
            (rule.orOther.empty() || !isGiven(rule.orOther))) {
          if (!rule.message.empty()) return std::string(rule.message);
          return "'" + std::string(rule.option) + "' needs '" + std::string(rule.other) + "'";
        }
        break;
    }
  }
  return {};
}

// The rules that depend on the values given, which the rules of kRules cannot say, once
// those hold: the formats that go with --csv-raw, --projector, --medals and --diff.
std::string brokenByValues(const Options& options) {
  if (options.csvRaw && options.format != OutputFormat::kCsv) {
    return "'--csv-raw' needs '--format csv'";
  }
  const bool html = options.format == OutputFormat::kHtml;
  if (options.projector && !html) {
    return "'--projector' goes with '--format html' only";
  }
  // The view tells which medals a team can still win, the ceremony names them, the page
  // shades them, CSV and JSON settle them; a screen or a table at once has no place for them.
  const Mode mode = modeFor(options);
  const bool medalFormat = html || options.format == OutputFormat::kCsv ||
                           options.format == OutputFormat::kJson;
  if (options.ceremony.medalsGiven && mode != Mode::kReplay && mode != Mode::kCeremony &&
      (!medalFormat || options.diff)) {
    return "'--medals' goes with the view, '--reveal' or '--format html', 'csv' or 'json' only";
  }
  if (options.diff && html) {
    return "'--diff' writes text, csv or json: not '--format html'";
  }
  if (options.everySeconds != 0 && options.format == OutputFormat::kScreen) {
    return "'--every' is for an export: give '--format' too";
  }
  return {};
}

// The columns of an option's help text: its name and values before them, the text from here.
constexpr size_t kHelpColumn = 21;
constexpr size_t kHelpWidth = 62;

// `text`'s words in lines of at most `width` columns (a longer word has a line of its own).
std::vector<std::string> wrapped(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line.append(word);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The lines of an option's help text, as OptionRow::help says.
std::vector<std::string> helpLines(std::string_view help) {
  std::string text(help);
  const std::string_view formats = "{formats}";
  if (const size_t at = text.find(formats); at != std::string::npos) {
    text.replace(at, formats.size(), formatsDescribed());
  }
  if (text.find('\n') == std::string::npos) return wrapped(text, kHelpWidth);
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end = text.find('\n');; end = text.find('\n', from)) {
    lines.push_back(text.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return lines;
}

// The options' part of --help: each option's names and values, then its help text.
std::string optionsUsageText() {
  std::string text;
  for (const OptionRow& row : kOptions) {
    std::string line = "  ";
    if (!row.alias.empty()) line.append(row.alias).append(", ");
    line.append(row.name);
    if (!row.form.empty()) line.append(" ").append(row.form);
    line.resize(std::max(kHelpColumn, line.size() + 2), ' ');
    const std::vector<std::string> lines = helpLines(row.help);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) line.assign(kHelpColumn, ' ');
      text.append(line).append(lines[i]).append("\n");
    }
  }
  return text;
}

}  // namespace

bool parseMoment(std::string_view text, Snapshot& snapshot) {
  constexpr std::string_view kRuns = "runs:";
  if (text.rfind(kRuns, 0) == 0) return parseRunCount(text.substr(kRuns.size()), snapshot);
  return parseContestTime(text, snapshot);
}

bool parseContestTime(std::string_view text, Snapshot& snapshot) {
  if (text == "end") {
    snapshot = Snapshot{Snapshot::Kind::kEnd, 0};
    return true;
  }
  const size_t firstColon = text.find(':');
  const std::string_view lead = text.substr(0, firstColon);
  if (!isDigits(lead)) return false;
  int64_t seconds = 0;
  if (firstColon == std::string_view::npos) {
    seconds = digitsValue(lead, kLargestTime / 60 + 1) * 60;
  } else {
    const std::string_view rest = text.substr(firstColon + 1);
    const size_t secondColon = rest.find(':');
    int64_t minutes = 0;
    int64_t secs = 0;
    if (!sixtieths(rest.substr(0, secondColon), minutes)) return false;
    if (secondColon != std::string_view::npos && !sixtieths(rest.substr(secondColon + 1), secs)) {
      return false;
    }
    seconds = digitsValue(lead, kLargestTime / 3600 + 1) * 3600 + minutes * 60 + secs;
  }
  snapshot = Snapshot{Snapshot::Kind::kTime, seconds < kLargestTime ? seconds : kLargestTime};
  return true;
}

ParsedOptions parseOptions(const std::vector<std::string_view>& args) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  bool haveFile = false;
  bool optionsEnded = false;
  std::vector<const OptionRow*> given;  // the options given so far, in their order
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!isOption) {
      if (haveFile) {
        parsed.error = "unexpected argument " + quoted(arg) + ": only one run log can be read";
        return parsed;
      }
      options.runlogPath = std::string(arg);
      haveFile = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }

    // A value comes as "--at 240" or "--at=240".
    Given option;
    option.name = arg;
    size_t values = 0;
    if (size_t equals = arg.find('=');
        arg.rfind("--", 0) == 0 && equals != std::string_view::npos) {
      option.name = arg.substr(0, equals);
      option.values[values++] = arg.substr(equals + 1);
      option.separate = false;
    }
    const OptionRow* row = optionNamed(option.name);
    if (row == nullptr) {
      parsed.error = "unknown option " + quoted(option.name);
      return parsed;
    }
    const size_t wanted = valueCount(*row);
    if (values > wanted) {
      parsed.error = "option " + quoted(option.name) + " takes no value";
      return parsed;
    }
    for (; values < wanted; ++values) {
      if (i + 1 == args.size()) {
        parsed.error =
            "option " + quoted(option.name) + " needs " + (wanted == 1 ? "a value" : "two values");
        return parsed;
      }
      option.values[values] = args[++i];
    }
    parsed.error = row->take(option, options);
    if (!parsed.error.empty()) return parsed;
    // Help and version end the parsing: what follows is not looked at.
    if (options.action != Options::Action::kReplay) return parsed;
    parsed.error = brokenAsGiven(given, *row);
    if (!parsed.error.empty()) return parsed;
    given.push_back(row);
  }
  parsed.error = brokenAtTheEnd(given);
  if (parsed.error.empty()) parsed.error = brokenByValues(options);
  if (parsed.error.empty() && options.live && haveFile) {
    parsed.error = "'--live FILE' names the contest: give no other";
  }
  // An export without a moment is written at the end.
  const bool formatGiven = std::any_of(
      given.begin(), given.end(), [](const OptionRow* row) { return row->name == "--format"; });
  if (parsed.error.empty() && formatGiven && options.snapshot.kind == Snapshot::Kind::kNone) {
    options.snapshot.kind = Snapshot::Kind::kEnd;
  }
  return parsed;
}

Mode modeFor(const Options& options) {
  switch (options.action) {
    case Options::Action::kHelp:
      return Mode::kHelp;
    case Options::Action::kVersion:
      return Mode::kVersion;
    case Options::Action::kReplay:
      break;
  }
  if (options.ceremony.reveal) return Mode::kCeremony;
  if (options.everySeconds != 0) return Mode::kLiveExport;
  if (options.diff) return Mode::kDiff;
  if (options.format != OutputFormat::kScreen) return Mode::kExport;
  if (options.snapshot.kind != Snapshot::Kind::kNone) return Mode::kOneScreen;
  // With the chart alone asked for, the chart is all there is to do.
  const bool opensReplay = options.start.kind != Snapshot::Kind::kNone || options.follow;
  if (!options.historyPath.empty() && !opensReplay) return Mode::kChart;
  return Mode::kReplay;
}

std::optional<int32_t> ceremonyFreezeTime(const CeremonyOptions& options,
                                          std::optional<int32_t> contestFreezeTime) {
  return options.freezeTime ? options.freezeTime : contestFreezeTime;
}

std::string usageText(std::string_view platformNote) {
  std::string text =
      "Usage: standings [OPTIONS] [RUNLOG]\n"
      "Replays a programming contest and shows the standings as they stood after any number\n"
      "of submissions. RUNLOG is the contest's run log (runlog.txt in the working directory\n"
      "when not given), or the contest API's event feed, or a contest package folder that\n"
      "holds it as event-feed.ndjson (or event-feed.json). A contest that is still running\n"
      "is followed as it comes: RUNLOG may be a contest server's API address (http:// or\n"
      "https://, .../api/contests/ID), - for standard input, or a pipe; --live FILE reads a\n"
      "feed file on as it grows.\n"
      "\n"
      "A run log is scored by its own rules: a solved problem's penalty is the minute of its\n"
      "acceptance, rounded up, and 20 for each rejected attempt before it; OK accepts, CE, IG\n"
      "and IN do not count, every other verdict rejects; teams equal in problems and penalty\n"
      "share a rank. An event feed (one JSON event a line, either {\"type\", \"id\", \"data\"}\n"
      "or the older {\"type\", \"op\", \"data\"}) is scored by the contest API's rules: minutes\n"
      "rounded down, the contest's own penalty time, verdicts by their judgement types\n"
      "(solved, penalty), and teams equal in problems and penalty told apart by the earlier\n"
      "last acceptance. A submission still without a judgement shows ?N.\n"
      "\n"
      "Keys:\n";
  text.append(keysUsageText());
  text.append(
      "Scrolling, play, finding, the key help and q are for a terminal. There the view fits\n"
      "the window (the names give way, down to 16 columns, so that every problem is in\n"
      "sight where it can be), marks the first solve of each problem, the team of the last\n"
      "applied submission (bold) and how many ranks each team went at the last step where\n"
      "teams passed one another (green up, red down), counts under the table the teams\n"
      "that solved each problem, and tells the submission and the minute reached. Keys can\n"
      "come from a pipe or a file too; the output then holds one whole screen per key:\n"
      "  printf 'MMM\\033' | standings > screens.txt\n"
      "\n"
      "The awards ceremony (--reveal) starts from the board as it stood at the freeze: a\n"
      "problem with submissions from then on shows ?N (N tries in all). The same keys reveal\n"
      "those results one at a time, from the lowest row up and each row from the left, and\n"
      "take them back; Home is the frozen board, End every result out. Space reveals one a\n"
      "second (+ and - change the pace). The two lines under the title tell each result and\n"
      "the awards it settles: medals, the winner, the first to solve a problem, and with\n"
      "--group-winners each group's best team. On a terminal each team named gets a card over\n"
      "the board until the next key (play stops on it 3 seconds), a medallist's rank takes\n"
      "its medal's colour, and the end lists every award (on a pipe, after the last screen).\n"
      "The view follows the reveal up the board; a team found with / (or --follow) takes it\n"
      "over.\n"
      "  printf 'MMMMM\\033' | standings --reveal --freeze 4:00 > ceremony.txt\n"
      "\n"
      "Options:\n");
  text.append(optionsUsageText());
  text.append(
      "\n"
      "Exit status: 0 when all went well; 1 when the run log needs more memory than the\n"
      "program allows itself, or the screen or a file cannot be written; 2 for a bad argument\n"
      "or a run log that cannot be read.\n"
      "Environment: NO_COLOR set and not empty: no colours. TERM=dumb: whole screens one after\n"
      "another, without colours or cursor movement.\n"
      "Examples (the packages hold runlog.txt and event-feed.ndjson):\n"
      "  standings --format html --projector --medals 4,4,4 runlog.txt > hall.html\n"
      "  standings --diff 4:00 end --top 10 event-feed.ndjson\n");
  if (!platformNote.empty()) text.append("\n").append(platformNote);
  return text;
}

std::string versionText() { return std::string("standings ") + STANDINGS_VERSION + "\n"; }
