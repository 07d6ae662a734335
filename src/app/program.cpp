#include "app/program.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/exports.h"
#include "app/navigation.h"
#include "app/replay.h"
#include "console/console.h"
#include "input/load_result.h"
#include "input/runlog_loader.h"
#include "standings/standings_engine.h"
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
    std::fprintf(stderr, "standings: cannot read '%s': %s\n", error.path().c_str(), error.what());
  } else {
    std::fprintf(stderr, "standings: %s: %s\n", error.path().c_str(), error.what());
  }
}

}  // namespace

int runProgram(const Options& options) {
  LoadedContest* loaded = nullptr;
  try {
    loaded = &keptToTheEnd(loadRunlogFile(options.runlogPath,
                                          MemoryBudget(MemoryBudget::defaultLimit())));
  } catch (const LoadError& error) {
    reportLoadError(error);
    return error.exitStatus();
  } catch (const std::exception& error) {
    // The budget, or an allocation that failed all the same.
    std::fprintf(stderr, "standings: %s: %s\n", options.runlogPath.c_str(), error.what());
    return 1;
  }
  const Contest& contest = loaded->contest;
  StandingsEngine& engine = keptToTheEnd(StandingsEngine(contest, rulesFor(contest)));

  bool failed = false;
  auto texts = [&contest] { return contestTextEncoding(contest); };
  // The chart is written first: it stands alone, and a file that cannot be written should
  // be told before a long output to a terminal.
  if (!options.historyPath.empty()) {
    failed = !writeHistoryFile(options.historyPath, contest, options.historyTop);
  }
  if (options.format != OutputFormat::kScreen) {
    const Standings& standings = engine.at(snapshotCursor(contest, options.snapshot));
    failed = !writeStandingsExport(options.format, contest, standings) || failed;
  } else if (options.snapshot.kind != Snapshot::Kind::kNone) {
    Console console(ConsoleUse::kOneScreen, texts);
    const Standings& standings = engine.at(snapshotCursor(contest, options.snapshot));
    ScreenStream out(console.screen());
    drawStandings(contest, standings, out);
    console.finish();
    failed = console.failed() || failed;
  } else if (options.historyPath.empty()) {
    Console console(ConsoleUse::kReplay, texts);
    // The first screen shows the contest exactly as loaded: nothing is replayed before it.
    engine.loaded();
    runReplay(contest, engine, console);
    console.finish();
    failed = console.failed();
  }
  // After the terminal is given back and the last view written, so that it stays in sight.
  const LoadReport& report = loaded->report;
  if (!report.complete) {
    std::fprintf(stderr,
                 "standings: warning: %s: reading stopped at line %llu; read %llu teams, %d "
                 "problems, %llu runs\n",
                 options.runlogPath.c_str(), static_cast<unsigned long long>(report.stopLine),
                 static_cast<unsigned long long>(contest.teams.size()),
                 static_cast<int>(contest.problemCount),
                 static_cast<unsigned long long>(contest.runs.size()));
  }
  for (const std::string& warning : report.warnings) {
    std::fprintf(stderr, "standings: warning: %s: %s\n", options.runlogPath.c_str(),
                 warning.c_str());
  }
  return failed ? 1 : 0;
}
