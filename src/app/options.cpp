#include "app/options.h"

#include <algorithm>
#include <iterator>
#include <limits>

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

// An argument as it goes into an error: escaped, so that the message stays one harmless line.
std::string quoted(std::string_view text) { return "'" + messageText(text) + "'"; }

// What the options of the exports have said so far, for the checks of their combinations.
struct ExportOptionsSeen {
  bool format = false;
  bool top = false;
};

bool parseFormat(std::string_view text, OutputFormat& format) {
  static constexpr struct {
    std::string_view name;
    OutputFormat format;
  } kFormats[] = {{"screen", OutputFormat::kScreen},
                  {"table", OutputFormat::kTable},
                  {"csv", OutputFormat::kCsv},
                  {"json", OutputFormat::kJson},
                  {"html", OutputFormat::kHtml}};
  for (const auto& known : kFormats) {
    if (text == known.name) {
      format = known.format;
      return true;
    }
  }
  return false;
}

// --format, --history and --top; an error message, or empty.
std::string parseExportOption(std::string_view name, std::string_view value, bool separateValue,
                              Options& options, ExportOptionsSeen& seen) {
  if (name == "--format") {
    if (!parseFormat(value, options.format)) {
      return "unknown format " + quoted(value) +
             " for '--format': give screen, table, csv, json or html";
    }
    seen.format = true;
    return {};
  }
  if (name == "--history") {
    // A separate value that looks like an option is taken for a forgotten file name, not
    // for a file to write over.
    if (value.empty() || (separateValue && value.size() > 1 && value[0] == '-')) {
      return "option '--history' needs a file name";
    }
    options.historyPath = std::string(value);
    return {};
  }
  const int64_t top = isDigits(value) ? digitsValue(value, kMaxHistoryTop + 1) : 0;
  if (top < 1 || top > kMaxHistoryTop) {
    return "bad count " + quoted(value) + " for '--top': give a whole number from 1 to " +
           std::to_string(kMaxHistoryTop);
  }
  options.historyTop = static_cast<int32_t>(top);
  seen.top = true;
  return {};
}

// An option given that shows the contest another way than a ceremony does (a moment, the
// replay opened at one, an export, the chart), for a message; empty for none.
std::string_view showingOption(const Options& options, const ExportOptionsSeen& seen) {
  switch (options.snapshot.kind) {
    case Snapshot::Kind::kNone:
      break;
    case Snapshot::Kind::kRuns:
      return "--runs";
    case Snapshot::Kind::kTime:
    case Snapshot::Kind::kEnd:
      return "--at";
  }
  // A ceremony starts from its frozen board.
  if (options.start.kind != Snapshot::Kind::kNone) {
    return options.start.kind == Snapshot::Kind::kRuns ? "--start-runs" : "--start";
  }
  if (seen.format) return "--format";
  if (!options.historyPath.empty()) return "--history";
  return "";
}

// The combinations that only the whole command line tells.
std::string checkExportOptions(Options& options, const ExportOptionsSeen& seen) {
  if (seen.top && options.historyPath.empty()) return "'--top' needs '--history'";
  if (options.csvRaw && options.format != OutputFormat::kCsv) {
    return "'--csv-raw' needs '--format csv'";
  }
  // An export is written at once: there is no replay to open at a moment or to follow a
  // team in.
  if (seen.format && options.start.kind != Snapshot::Kind::kNone) {
    return options.start.kind == Snapshot::Kind::kRuns
               ? "'--start-runs' and '--format' cannot be used together"
               : "'--start' and '--format' cannot be used together";
  }
  if (seen.format && options.follow) return "'--follow' and '--format' cannot be used together";
  // '--reveal' with '--format' was refused before this.
  if (seen.format && options.snapshot.kind == Snapshot::Kind::kNone) {
    options.snapshot.kind = Snapshot::Kind::kEnd;
  }
  return {};
}

}  // namespace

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

namespace {

// The options with a value. Some of them exclude others: the names of both go into the
// message, in this order.
constexpr std::string_view kValueOptions[] = {"--at", "--runs", "--start", "--start-runs",
                                              "--follow"};

// True when the two options cannot be given together: a screen written at once has no
// replay to open at a moment or to follow a team in, and a moment is a time or a count.
bool exclusive(std::string_view a, std::string_view b) {
  auto oneScreen = [](std::string_view name) { return name == "--at" || name == "--runs"; };
  auto opening = [](std::string_view name) {
    return name == "--start" || name == "--start-runs";
  };
  if (a == b) return false;  // the last value counts
  if (oneScreen(a) || oneScreen(b)) return true;
  return opening(a) && opening(b);
}

std::string valueError(std::string_view name, std::string_view value) {
  if (name == "--at" || name == "--start") {
    return "bad time " + quoted(value) + " for '" + std::string(name) +
           "': give minutes (240), H:MM (4:00), H:MM:SS or end";
  }
  if (name == "--follow") {
    return "empty text for '--follow': give part of a team's name";
  }
  return "bad count " + quoted(value) + " for '" + std::string(name) + "': give a whole number";
}

// Takes the value of option `name`; false when it is not understood.
bool takeValue(std::string_view name, std::string_view value, Options& options) {
  if (name == "--at") return parseContestTime(value, options.snapshot);
  if (name == "--runs") return parseRunCount(value, options.snapshot);
  if (name == "--start") return parseContestTime(value, options.start);
  if (name == "--start-runs") return parseRunCount(value, options.start);
  if (value.empty()) return false;
  options.follow = std::string(value);
  return true;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string_view>& args) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  bool haveFile = false;
  bool optionsEnded = false;
  std::vector<std::string_view> given;  // the options with a value given so far
  ExportOptionsSeen exportOptions;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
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
    if (arg == "-h" || arg == "--help") {
      options.action = Options::Action::kHelp;
      return parsed;
    }
    if (arg == "-V" || arg == "--version") {
      options.action = Options::Action::kVersion;
      return parsed;
    }
    if (arg == "--reveal") {
      options.ceremony.reveal = true;
      continue;
    }
    if (arg == "--csv-raw") {
      options.csvRaw = true;
      continue;
    }

    // The options with a value take it as "--at 240" or "--at=240".
    std::string_view name = arg;
    std::string_view value;
    bool hasValue = false;
    if (size_t equals = arg.find('=');
        arg.rfind("--", 0) == 0 && equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      hasValue = true;
    }
    if (name == "--help" || name == "--version" || name == "--reveal" || name == "--csv-raw") {
      parsed.error = "option " + quoted(name) + " takes no value";
      return parsed;
    }
    const bool exportOption = name == "--format" || name == "--history" || name == "--top";
    const bool ceremonyValue = isCeremonyValueOption(name);
    const auto known = std::find(std::begin(kValueOptions), std::end(kValueOptions), name);
    if (known == std::end(kValueOptions) && !exportOption && !ceremonyValue) {
      parsed.error = "unknown option " + quoted(name);
      return parsed;
    }
    if (!hasValue) {
      if (i + 1 == args.size()) {
        parsed.error = "option " + quoted(name) + " needs a value";
        return parsed;
      }
      value = args[++i];
    }
    if (exportOption) {
      parsed.error = parseExportOption(name, value, !hasValue, options, exportOptions);
      if (!parsed.error.empty()) return parsed;
      continue;
    }
    if (ceremonyValue) {
      parsed.error = parseCeremonyValue(name, value, options.ceremony);
      if (!parsed.error.empty()) return parsed;
      continue;
    }
    if (!takeValue(name, value, options)) {
      parsed.error = valueError(name, value);
      return parsed;
    }
    for (std::string_view earlier : given) {
      if (!exclusive(earlier, name)) continue;
      const bool nameFirst =
          std::find(known, std::end(kValueOptions), earlier) != std::end(kValueOptions);
      parsed.error = quoted(nameFirst ? name : earlier) + " and " +
                     quoted(nameFirst ? earlier : name) + " cannot be used together";
      return parsed;
    }
    given.push_back(name);
  }
  // Before the exports' check, which gives --format a moment of its own.
  parsed.error = ceremonyConflict(options.ceremony, showingOption(options, exportOptions));
  if (parsed.error.empty()) parsed.error = checkExportOptions(options, exportOptions);
  return parsed;
}

std::string usageText(std::string_view platformNote) {
  std::string text =
      "Usage: standings [OPTIONS] [RUNLOG]\n"
      "Replays a programming contest from its run log (RUNLOG; runlog.txt in the working\n"
      "directory when not given) and shows the standings as they stood after any number of\n"
      "submissions.\n"
      "\n"
      "Keys:\n"
      "  Right arrow, M     apply the next submission\n"
      "  Left arrow, K      take the last applied submission back\n"
      "  Ctrl+Right         on to the minute of the next submission: apply it and the ones\n"
      "                     after it in that minute (Shift+Right too)\n"
      "  Ctrl+Left          back to the start of the minute of the last applied submission:\n"
      "                     take it back and the ones before it in that minute (Shift+Left too)\n"
      "  Home, End          the start (nothing applied), the end (everything applied)\n"
      "  Up, Down           scroll the table by a row\n"
      "  Page Up, Page Down scroll the table by a page\n"
      "  Ctrl+Home, Ctrl+End  the first, the last page of the table\n"
      "  <, >               scroll the problem columns by one, when they do not all fit\n"
      "  Shift+Page Up, Shift+Page Down  scroll the problem columns by a page\n"
      "  Space              play: a contest minute every 250 ms; any key stops it\n"
      "  +, -               while playing: twice as fast, half as fast\n"
      "  /                  find a team by part of its name (A to Z in either case); the\n"
      "                     view then follows it. Enter keeps it, Esc goes back, Enter on\n"
      "                     no text lets it go; scrolling stops the following\n"
      "  n, N               the next, the previous team whose name holds the text found\n"
      "  ?, F1              show the keys over the board until the next key\n"
      "  Esc, q             end; the last view stays on the screen\n"
      "Scrolling, play, finding, the key help and q are for a terminal. There the view also\n"
      "marks the first solve of each problem, the team of the last applied submission (bold)\n"
      "and how far each team moved at the last step (green up, red down), counts under the\n"
      "table the teams that solved each problem, and tells the submission and the minute\n"
      "reached. Keys can come from a pipe or a file too; the output then holds one whole\n"
      "screen per key:\n"
      "  printf 'MMM\\033' | standings > screens.txt\n"
      "\n"
      "The awards ceremony (--reveal) starts from the board as it stood at the freeze: a\n"
      "problem with submissions from then on shows ?N (N tries in all). The same keys reveal\n"
      "those results one at a time, from the lowest row up and each row from the left, and\n"
      "take them back; Home is the frozen board, End every result out. Space reveals one a\n"
      "second (+ and - change the pace) and holds 3 seconds after one that decides medals.\n"
      "The two lines under the title tell each result and the medals it decides. The view\n"
      "follows the reveal up the board; a team found with / (or --follow) takes it over.\n"
      "  printf 'MMMMM\\033' | standings --reveal --freeze 4:00 > ceremony.txt\n"
      "\n"
      "Options:\n"
      "  --at TIME          write the standings at contest time TIME and exit: the leading\n"
      "                     submissions up to TIME; minutes (240), H:MM (4:00), H:MM:SS, or end\n"
      "  --runs N           write the standings after the first N submissions and exit\n"
      "  --start TIME       open the replay at contest time TIME, as --at shows it; keys\n"
      "                     from a pipe then go on from there\n"
      "  --start-runs N     open the replay with the first N submissions applied\n"
      "  --follow TEXT      the view follows the first team whose name contains TEXT, as\n"
      "                     if found with /\n"
      "  --format FORMAT    write the standings at that moment (without --at or --runs: at\n"
      "                     the end) as FORMAT: screen (the default), table (plain text,\n"
      "                     lined up), csv, json or html (a page of its own), and exit\n"
      "  --csv-raw          CSV: names and labels exactly as the contest has them; without it\n"
      "                     one that starts with = + - @ (a formula to a spreadsheet) gets a '\n"
      "                     in front\n"
      "  --history FILE     write the course of the contest to FILE as an SVG chart: the\n"
      "                     rank of each of the top teams at the end, minute by minute\n"
      "  --top N            the teams --history follows: the first N at the end (10;\n"
      "                     at most 100)\n"
      "  --reveal           the awards ceremony instead of the replay\n"
      "  --freeze TIME      the ceremony's freeze: submissions from TIME on are hidden;\n"
      "                     minutes (240), H:MM (4:00) or H:MM:SS. Needed unless the\n"
      "                     contest gives its own\n"
      "  --medals G,S,B     the ceremony's medals: ranks 1 to G gold, up to G+S silver, up\n"
      "                     to G+S+B bronze (default 4,4,4); rank 1 is the winner\n"
      "  -h, --help         show this help and exit\n"
      "  -V, --version      show the version and exit\n"
      "\n"
      "Exit status: 0 when all went well; 1 when the run log needs more memory than the\n"
      "program allows itself, or the screen or a file cannot be written; 2 for a bad argument\n"
      "or a run log that cannot be read.\n"
      "Environment: NO_COLOR set and not empty: no colours. TERM=dumb: whole screens one after\n"
      "another, without colours or cursor movement.\n";
  if (!platformNote.empty()) text.append("\n").append(platformNote);
  return text;
}

std::string versionText() { return std::string("standings ") + STANDINGS_VERSION + "\n"; }
