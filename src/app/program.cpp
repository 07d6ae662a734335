#include "app/program.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "app/ceremony.h"
#include "app/find_prompt.h"
#include "app/exports.h"
#include "app/message_text.h"
#include "app/navigation.h"
#include "app/replay.h"
#include "console/console.h"
#include "input/contest_source.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
#include "standings/reveal.h"
#include "standings/standings_engine.h"
#include "support/native_text.h"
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

void reportLoadError(const LoadError& error) {
  if (error.kind() == LoadError::Kind::kCannotRead) {
    writeErrorLine("standings: cannot read '" + messageText(error.path()) + "': " + error.what());
  } else {
    writeErrorLine("standings: " + messageText(error.path()) + ": " + error.what());
  }
}

// Says why the screen could not be written, where there is something to say.
bool succeeded(const ConsoleIo& console) {
  const std::string failure = console.failure();
  if (!failure.empty()) writeErrorLine("standings: cannot write the screen: " + failure);
  return !console.failed();
}

// True when --follow names no team, or one whose name is on the first board; says so when
// not. A fault of the command line: told before anything is written or the terminal touched.
bool followable(const Contest& contest, const Standings& first, const Options& options) {
  if (!options.follow || findRow(contest, first, *options.follow, 0, true)) return true;
  writeErrorLine("standings: no team's name contains '" + messageText(*options.follow) + "'");
  return false;
}

// Shows the contest as the options ask, or holds the ceremony frozen at `freezeTime`. The
// exit status: 1 when the screen, an export or the chart could not be written, 2 when no
// team's name holds the text to follow.
int show(const Contest& contest, const LoadReport& report, const Options& options,
         std::optional<int32_t> freezeTime) {
  auto texts = [&contest] { return contestTextEncoding(contest); };
  // The warning of a run log cut short comes after exit; the view says so at once too.
  const std::string notice =
      report.complete ? std::string() : "run log cut short at line " + std::to_string(report.stopLine);
  if (freezeTime) {
    // The frozen board is made before the terminal is touched, as the contest is read.
    Reveal& reveal =
        keptToTheEnd(Reveal(contest, rulesFor(contest), *freezeTime, options.ceremony.medals));
    if (!followable(contest, reveal.standings(), options)) return 2;
    const auto console = openConsole(ConsoleUse::kReplay, texts);
    runCeremony(contest, reveal, *console, notice, options.follow.value_or(std::string()));
    console->finish();
    return succeeded(*console) ? 0 : 1;
  }
  StandingsEngine& engine = keptToTheEnd(StandingsEngine(contest, rulesFor(contest)));
  const bool replays =
      options.format == OutputFormat::kScreen && options.snapshot.kind == Snapshot::Kind::kNone;
  if (replays) {
    // The first screen shows the contest exactly as loaded, with nothing replayed before
    // it, or at the moment asked for, as --at would show it.
    const Standings& first = options.start.kind == Snapshot::Kind::kNone
                                 ? engine.loaded()
                                 : engine.at(snapshotCursor(contest, options.start));
    if (!followable(contest, first, options)) return 2;
  }
  // The chart is written first: it stands alone, and a file that cannot be written should
  // be told before a long output to a terminal.
  const bool charted =
      options.historyPath.empty() || writeHistoryFile(options.historyPath, contest, options.historyTop);
  if (options.format != OutputFormat::kScreen) {
    const Standings& standings = engine.at(snapshotCursor(contest, options.snapshot));
    return writeStandingsExport(options.format, contest, standings) && charted ? 0 : 1;
  }
  if (options.snapshot.kind != Snapshot::Kind::kNone) {
    const auto console = openConsole(ConsoleUse::kOneScreen, texts);
    const Standings& standings = engine.at(snapshotCursor(contest, options.snapshot));
    ScreenStream out(console->screen());
    drawStandings(contest, standings, out);
    console->finish();
    return succeeded(*console) && charted ? 0 : 1;
  }
  // With the chart alone asked for, the chart is all there is to do.
  const bool opensReplay = options.start.kind != Snapshot::Kind::kNone || options.follow;
  if (!options.historyPath.empty() && !opensReplay) return charted ? 0 : 1;
  const auto console = openConsole(ConsoleUse::kReplay, texts);
  runReplay(contest, engine, *console, notice, options.follow.value_or(std::string()));
  console->finish();
  return succeeded(*console) && charted ? 0 : 1;
}

}  // namespace

int runProgram(const Options& options) {
  const std::string shownPath = messageText(options.runlogPath);
  LoadedContest* loaded = nullptr;
  try {
    const ContestSource source = resolveContestSource(options.runlogPath);
    const MemoryBudget budget(MemoryBudget::defaultLimit());
    loaded = &keptToTheEnd(loadContest(source, budget));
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
  std::optional<int32_t> freezeTime;
  if (options.ceremony.reveal) {
    freezeTime = ceremonyFreezeTime(options.ceremony, loaded->contest.freezeTime);
    if (!freezeTime) {
      writeErrorLine("standings: --reveal needs a freeze time: give --freeze TIME");
      return 2;
    }
  }
  int status = 0;
  try {
    status = show(loaded->contest, loaded->report, options, freezeTime);
  } catch (const std::bad_alloc&) {
    // The console was given back as the exception left it.
    writeErrorLine("standings: " + shownPath + ": not enough memory to show the contest");
    return 1;
  }
  const Contest& contest = loaded->contest;
  // After the terminal is given back and the last view written, so that it stays in sight.
  const LoadReport& report = loaded->report;
  if (!report.complete) {
    writeErrorLine("standings: warning: " + shownPath + ": reading stopped at line " +
                   std::to_string(report.stopLine) + "; read " +
                   std::to_string(contest.teams.size()) + " teams, " +
                   std::to_string(contest.problemCount) + " problems, " +
                   std::to_string(contest.runs.size()) + " runs");
  }
  for (const std::string& warning : report.warnings) {
    writeErrorLine("standings: warning: " + shownPath + ": " + warning);
  }
  return status;
}
