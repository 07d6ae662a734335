#include "app/options.h"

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

ParsedOptions parseOptions(const std::vector<std::string_view>& args) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  bool haveFile = false;
  bool optionsEnded = false;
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
    if (name == "--help" || name == "--version") {
      parsed.error = "option " + quoted(name) + " takes no value";
      return parsed;
    }
    if (name != "--at" && name != "--runs") {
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
    const Snapshot::Kind before = options.snapshot.kind;
    const bool understood = name == "--at" ? parseContestTime(value, options.snapshot)
                                           : parseRunCount(value, options.snapshot);
    if (!understood) {
      parsed.error = name == "--at"
                         ? "bad time " + quoted(value) + " for '--at': give minutes (240), " +
                               "H:MM (4:00), H:MM:SS or end"
                         : "bad count " + quoted(value) + " for '--runs': give a whole number";
      return parsed;
    }
    const bool wasRuns = before == Snapshot::Kind::kRuns;
    const bool wasTime = before == Snapshot::Kind::kTime || before == Snapshot::Kind::kEnd;
    if ((name == "--at" && wasRuns) || (name == "--runs" && wasTime)) {
      parsed.error = "'--at' and '--runs' cannot be used together";
      return parsed;
    }
  }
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
      "  ?, F1              show the keys over the board until the next key\n"
      "  Esc, q             end; the last view stays on the screen\n"
      "Scrolling, play, the key help and q are for a terminal. There the view also marks\n"
      "the first solve of each problem, the team of the last applied submission (bold) and\n"
      "how far each team moved at the last step (green up, red down), counts under the\n"
      "table the teams that solved each problem, and tells the submission and the minute\n"
      "reached. Keys can come from a pipe or a file too; the output then holds one whole\n"
      "screen per key:\n"
      "  printf 'MMM\\033' | standings > screens.txt\n"
      "\n"
      "Options:\n"
      "  --at TIME          write the standings at contest time TIME and exit: the leading\n"
      "                     submissions up to TIME; minutes (240), H:MM (4:00), H:MM:SS, or end\n"
      "  --runs N           write the standings after the first N submissions and exit\n"
      "  -h, --help         show this help and exit\n"
      "  -V, --version      show the version and exit\n"
      "\n"
      "Exit status: 0 when all went well; 1 when the run log needs more memory than the\n"
      "program allows itself, or the screen cannot be written; 2 for a bad argument or a run\n"
      "log that cannot be read.\n"
      "Environment: NO_COLOR set and not empty: no colours. TERM=dumb: whole screens one after\n"
      "another, without colours or cursor movement.\n";
  if (!platformNote.empty()) text.append("\n").append(platformNote);
  return text;
}

std::string versionText() { return std::string("standings ") + STANDINGS_VERSION + "\n"; }
