#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "app/exports.h"
#include "app/find_prompt.h"
#include "app/key_loop.h"
#include "app/message_text.h"
#include "app/navigation.h"
#include "app/results_file.h"
#include "app/reveal_cursor.h"
#include "app/run_cursor.h"
#include "console/console.h"
#include "input/contest_source.h"
#include "input/feed_loader.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
#include "input/runlog_loader.h"
#include "standings/reveal.h"
#include "standings/standings_engine.h"
#include "support/native_text.h"
#include "support/output_target.h"
#include "text/text_format.h"
#include "view/standings_screen.h"

namespace {

int32_t snapshotCursor(const Contest& contest, const Snapshot& snapshot) {
  switch (snapshot.kind) {
    case Snapshot::Kind::kTime:
      return leadingRunsUpTo(contest.runs, snapshot.value);
    case Snapshot::Kind::kRuns:
      return static_cast<int32_t>(std::min<int64_t>(snapshot.value, lastCursor(contest.runs)));
    case Snapshot::Kind::kEnd:
    case Snapshot::Kind::kNone:
      break;
  }
  return lastCursor(contest.runs);
}

// The contest and its engine live until the process ends, and are not taken apart then: the
// OS takes back their memory at once, where freeing it block by block would take a large part
// of a short run. A sanitizer build frees them, so that its leak check still means something.
template <class T>
T& keptToTheEnd(T&& value) {
#if defined(STANDINGS_FREE_AT_EXIT)
  static T kept(std::move(value));
  return kept;
#else
  return *new T(std::move(value));
#endif
}

// The reasons can quote the contest's own texts (a value of the feed), escaped so.
void reportLoadError(const LoadError& error) {
  if (error.kind() == LoadError::Kind::kCannotRead) {
    writeErrorLine("standings: cannot read '" + messageText(error.path()) +
                   "': " + messageText(error.what()));
  } else {
    writeErrorLine("standings: " + messageText(error.path()) + ": " + messageText(error.what()));
  }
}

// Says why the screen could not be written, where there is something to say. A reader that
// went away (`| head`) is no failure, for the screen as for every other format.
bool succeeded(const ConsoleIo& console) {
  if (!console.failed() || console.readerWentAway()) return true;
  const std::string failure = console.failure();
  if (!failure.empty()) writeErrorLine("standings: cannot write the screen: " + failure);
  return false;
}

// True when --follow names no team, or one whose name is on the first board; says so when
// not. A fault of the command line: told before anything is written or the terminal touched.
bool followable(const Contest& contest, const Standings& first, const Options& options) {
  if (!options.follow || findRow(contest, first, *options.follow, 0, true)) return true;
  writeErrorLine("standings: no team's name contains '" + messageText(*options.follow) + "'");
  return false;
}

// The warning of a run log cut short comes after exit; the view says so at once too.
std::string cutShortNotice(const LoadReport& report) {
  return report.complete ? std::string()
                         : "run log cut short at line " + std::to_string(report.stopLine);
}

std::function<TextEncoding()> textsOf(const Contest& contest) {
  return [&contest] { return contestTextEncoding(contest); };
}

// The chart, when asked for, is written before anything else is shown: it stands alone, and
// a file that cannot be written should be told before a long output to a terminal. True when
// none was asked for or it was written. Its replay is counted in `budget`.
bool charted(const Contest& contest, const Options& options, MemoryBudget& budget) {
  if (options.historyPath.empty()) return true;
  // Up to the moment of --at or --runs, when given.
  HistoryMoment moment;
  const Snapshot& at = options.snapshot;
  if (at.kind == Snapshot::Kind::kTime || at.kind == Snapshot::Kind::kRuns) {
    moment.runs = static_cast<size_t>(snapshotCursor(contest, at));
    if (at.kind == Snapshot::Kind::kTime) {
      moment.minute = static_cast<int32_t>(std::min<int64_t>(at.value / 60, INT32_MAX));
    }
  }
  return writeHistoryFile(options.historyPath, contest, options.top, budget, moment);
}

// A fault of the command line that only the contest shows (a ceremony without a freeze
// time), found before anything is shown: told alone, as a run log that cannot be read is.
struct Refused {
  std::string message;
};

// What each mode does with the contest loaded, with what is left of the memory budget once
// the contest and its standings are counted; the exit status: 1 when the screen, an export or
// the chart could not be written, 2 when no team's name holds the text to follow.
using Show = int (*)(const Contest& contest, const LoadReport& report, const Options& options,
                     MemoryBudget& budget);

int replay(const Contest& contest, const LoadReport& report, const Options& options,
           MemoryBudget& budget) {
  StandingsEngine& engine = keptToTheEnd(StandingsEngine(contest, rulesFor(contest)));
  // The first screen shows the contest exactly as loaded, with nothing replayed before it,
  // or at the moment asked for, as --at would show it.
  const Standings& first = options.start.kind == Snapshot::Kind::kNone
                               ? engine.loaded()
                               : engine.at(snapshotCursor(contest, options.start));
  if (!followable(contest, first, options)) return 2;
  const bool chartWritten = charted(contest, options, budget);
  const auto console = openConsole(ConsoleUse::kReplay, textsOf(contest));
  RunCursor cursor(contest, engine);
  runKeyLoop(contest, cursor, *console, cutShortNotice(report),
             options.follow.value_or(std::string()));
  console->finish();
  return succeeded(*console) && chartWritten ? 0 : 1;
}

int oneScreen(const Contest& contest, const LoadReport& /*report*/, const Options& options,
              MemoryBudget& budget) {
  StandingsEngine& engine = keptToTheEnd(StandingsEngine(contest, rulesFor(contest)));
  const bool chartWritten = charted(contest, options, budget);
  const auto console = openConsole(ConsoleUse::kOneScreen, textsOf(contest));
  const Standings& standings = engine.at(snapshotCursor(contest, options.snapshot));
  ScreenStream out(console->screen());
  drawStandings(contest, standings, out);
  console->finish();
  return succeeded(*console) && chartWritten ? 0 : 1;
}

int exportStandings(const Contest& contest, const LoadReport& /*report*/, const Options& options,
                    MemoryBudget& budget) {
  StandingsEngine& engine = keptToTheEnd(StandingsEngine(contest, rulesFor(contest)));
  const bool chartWritten = charted(contest, options, budget);
  engine.at(snapshotCursor(contest, options.snapshot));
  return writeStandingsExport(options, contest, engine, budget) && chartWritten ? 0 : 1;
}

int diffMoments(const Contest& contest, const LoadReport& /*report*/, const Options& options,
                MemoryBudget& budget) {
  StandingsEngine& engine = keptToTheEnd(StandingsEngine(contest, rulesFor(contest)));
  const Standings& first = engine.at(snapshotCursor(contest, options.diff->a));
  // A copy, counted: the engine's next board takes the place of the one it made last.
  try {
    budget.take(first.rows.size() * sizeof(StandingsRow) + first.cells.size() * sizeof(Cell),
                "the first moment of the diff");
  } catch (const MemoryBudgetExceeded& error) {
    writeErrorLine("standings: " + messageText(options.runlogPath) + ": " + error.what());
    return 1;
  }
  const Standings a = first;
  const Standings& b = engine.at(snapshotCursor(contest, options.diff->b));
  return writeDiffExport(options, contest, a, b) ? 0 : 1;
}

int chartAlone(const Contest& contest, const LoadReport& /*report*/, const Options& options,
               MemoryBudget& budget) {
  return charted(contest, options, budget) ? 0 : 1;
}

// True when the ceremony can reveal every result: none without a judgement, or the final
// results given and fitting the frozen board; says why when not.
bool revealable(const Contest& contest, const Reveal& reveal, const Options& options) {
  if (const std::optional<Reveal::Mismatch>& mismatch = reveal.resultsMismatch()) {
    writeErrorLine("standings: " + messageText(*options.ceremony.resultsPath) + ": team " +
                   messageText(contest.teams[mismatch->team].name) + ", problem " +
                   messageText(problemLabel(contest, mismatch->problem)) + ": " + mismatch->what);
    return false;
  }
  const size_t unjudged = reveal.unjudgedRuns();
  if (unjudged == 0 || options.ceremony.resultsPath) return true;
  writeErrorLine("standings: " + messageText(options.runlogPath) + ": " +
                 std::to_string(unjudged) +
                 (unjudged == 1 ? " submission has" : " submissions have") +
                 " no judgement; give their results with --results FILE");
  return false;
}

int ceremony(const Contest& contest, const LoadReport& report, const Options& options,
             MemoryBudget& /*budget*/) {
  const std::optional<int32_t> freezeTime =
      ceremonyFreezeTime(options.ceremony, contest.freezeTime);
  if (!freezeTime) throw Refused{"--reveal needs a freeze time: give --freeze TIME"};
  const int32_t length = contest.contestDuration;
  if (options.ceremony.freezeTime && length > 0 && *freezeTime > length) {
    throw Refused{"--freeze " + clockText(*freezeTime) + " is after the end of the contest (" +
                  clockText(length) + ")"};
  }
  std::optional<FinalCells> results;
  if (options.ceremony.resultsPath) {
    int status = 2;
    results = loadResultsFile(*options.ceremony.resultsPath, contest, status);
    if (!results) return status;
  }
  // The frozen board is made before the terminal is touched, as the contest is read.
  Reveal& reveal = keptToTheEnd(Reveal(contest, rulesFor(contest), *freezeTime,
                                       options.ceremony.medals, std::move(results)));
  if (!revealable(contest, reveal, options)) return 2;
  if (!followable(contest, reveal.standings(), options)) return 2;
  const auto console = openConsole(ConsoleUse::kReplay, textsOf(contest));
  RevealCursor cursor(contest, reveal);
  runKeyLoop(contest, cursor, *console, cutShortNotice(report),
             options.follow.value_or(std::string()));
  console->finish();
  return succeeded(*console) ? 0 : 1;
}

// Help and version on standard output; a reader that went away is a failure.
int printed(const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

// Reads the contest, shows it as `show` does, then tells what the reading passed over.
int withContest(const Options& options, Show show) {
  const std::string shownPath = messageText(options.runlogPath);
  LoadedContest* loaded = nullptr;
  const MemoryBudget budget(MemoryBudget::defaultLimit());
  try {
    const ContestSource source = resolveContestSource(options.runlogPath);
    // Before anything is read or written: the chart would take the contest's place.
    if (!options.historyPath.empty() && sameFile(source.path, options.historyPath)) {
      writeErrorLine("standings: --history '" + messageText(options.historyPath) +
                     "' is the contest being read: give the chart another file");
      return 2;
    }
    loaded =
        &keptToTheEnd(source.format == SourceFormat::kFeed ? loadFeed(source.path, budget)
                                                           : loadRunlogFile(source.path, budget));
  } catch (const LoadError& error) {
    reportLoadError(error);
    return error.exitStatus();
  } catch (const MemoryBudgetExceeded& error) {
    writeErrorLine("standings: " + shownPath + ": " + error.what());
    return 1;
  } catch (const std::bad_alloc&) {
    // An allocation that failed all the same (a limit the budget could not see).
    writeErrorLine("standings: " + shownPath + ": not enough memory to read the contest");
    return 1;
  }
  const Contest& contest = loaded->contest;
  const LoadReport& report = loaded->report;
  int status = 0;
  // What is made of the contest from here on counts beside what the loader counted for it.
  MemoryBudget left(budget.limit());
  left.take(std::min(loaded->memoryTaken, budget.limit()), "the contest");
  try {
    status = show(contest, report, options, left);
  } catch (const Refused& refused) {
    writeErrorLine("standings: " + refused.message);
    return 2;
  } catch (const std::bad_alloc&) {
    // The console was given back as the exception left it.
    writeErrorLine("standings: " + shownPath + ": not enough memory to show the contest");
    return 1;
  }
  // After the terminal is given back and the last view written, so that it stays in sight.
  if (!report.complete) {
    writeErrorLine("standings: warning: " + shownPath + ": reading stopped at line " +
                   std::to_string(report.stopLine) + "; read " +
                   std::to_string(contest.teams.size()) + " teams, " +
                   std::to_string(contest.problemCount) + " problems, " +
                   std::to_string(contest.runs.size()) + " runs");
  }
  for (const std::string& warning : report.warnings) {
    writeErrorLine("standings: warning: " + shownPath + ": " + messageText(warning));
  }
  return status;
}

}  // namespace

int runProgram(const Options& options) {
  switch (modeFor(options)) {
    case Mode::kHelp:
      return printed(usageText(consoleHelpNote()));
    case Mode::kVersion:
      return printed(versionText());
    case Mode::kReplay:
      return withContest(options, replay);
    case Mode::kOneScreen:
      return withContest(options, oneScreen);
    case Mode::kExport:
      return withContest(options, exportStandings);
    case Mode::kChart:
      return withContest(options, chartAlone);
    case Mode::kCeremony:
      return withContest(options, ceremony);
    case Mode::kDiff:
      return withContest(options, diffMoments);
  }
  return 2;
}
