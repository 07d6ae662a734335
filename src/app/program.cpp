#include "app/program.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "app/ceremony.h"
#include "app/navigation.h"
#include "app/message_text.h"
#include "app/replay.h"
#include "console/console.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
#include "input/runlog_loader.h"
#include "standings/reveal.h"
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
    std::fprintf(stderr, "standings: cannot read '%s': %s\n", messageText(error.path()).c_str(), error.what());
  } else {
    std::fprintf(stderr, "standings: %s: %s\n", messageText(error.path()).c_str(), error.what());
  }
}

// Shows the contest as the options ask (a ceremony frozen at `freezeTime`); false when the
// screen could not be written.
bool show(const Contest& contest, const Options& options, std::optional<int32_t> freezeTime) {
  auto texts = [&contest] { return contestTextEncoding(contest); };
  if (freezeTime) {
    // The frozen board is made before the terminal is touched, as the contest is read.
    Reveal& reveal =
        keptToTheEnd(Reveal(contest, rulesFor(contest), *freezeTime, options.ceremony.medals));
    const auto console = openConsole(ConsoleUse::kReplay, texts);
    runCeremony(contest, reveal, *console);
    console->finish();
    return !console->failed();
  }
  StandingsEngine& engine = keptToTheEnd(StandingsEngine(contest, rulesFor(contest)));
  if (options.snapshot.kind != Snapshot::Kind::kNone) {
    const auto console = openConsole(ConsoleUse::kOneScreen, texts);
    const Standings& standings = engine.at(snapshotCursor(contest, options.snapshot));
    ScreenStream out(console->screen());
    drawStandings(contest, standings, out);
    console->finish();
    return !console->failed();
  }
  const auto console = openConsole(ConsoleUse::kReplay, texts);
  // The first screen shows the contest exactly as loaded: nothing is replayed before it.
  engine.loaded();
  runReplay(contest, engine, *console);
  console->finish();
  return !console->failed();
}

}  // namespace

int runProgram(const Options& options) {
  const std::string shownPath = messageText(options.runlogPath);
  LoadedContest* loaded = nullptr;
  try {
    loaded = &keptToTheEnd(loadRunlogFile(options.runlogPath,
                                          MemoryBudget(MemoryBudget::defaultLimit())));
  } catch (const LoadError& error) {
    reportLoadError(error);
    return error.exitStatus();
  } catch (const MemoryBudgetExceeded& error) {
    std::fprintf(stderr, "standings: %s: %s\n", shownPath.c_str(), error.what());
    return 1;
  } catch (const std::bad_alloc&) {
    // An allocation that failed all the same (a limit the budget could not see).
    std::fprintf(stderr, "standings: %s: not enough memory to read the contest\n",
                 shownPath.c_str());
    return 1;
  }
  std::optional<int32_t> freezeTime;
  if (options.ceremony.reveal) {
    freezeTime = ceremonyFreezeTime(options.ceremony, loaded->contest.freezeTime);
    if (!freezeTime) {
      std::fprintf(stderr, "standings: --reveal needs a freeze time: give --freeze TIME\n");
      return 2;
    }
  }
  bool failed = false;
  try {
    failed = !show(loaded->contest, options, freezeTime);
  } catch (const std::bad_alloc&) {
    // The console was given back as the exception left it.
    std::fprintf(stderr, "standings: %s: not enough memory to show the contest\n",
                 shownPath.c_str());
    return 1;
  }
  const Contest& contest = loaded->contest;
  // After the terminal is given back and the last view written, so that it stays in sight.
  const LoadReport& report = loaded->report;
  if (!report.complete) {
    std::fprintf(stderr,
                 "standings: warning: %s: reading stopped at line %llu; read %llu teams, %d "
                 "problems, %llu runs\n",
                 shownPath.c_str(), static_cast<unsigned long long>(report.stopLine),
                 static_cast<unsigned long long>(contest.teams.size()),
                 static_cast<int>(contest.problemCount),
                 static_cast<unsigned long long>(contest.runs.size()));
  }
  for (const std::string& warning : report.warnings) {
    std::fprintf(stderr, "standings: warning: %s: %s\n", shownPath.c_str(),
                 warning.c_str());
  }
  return failed ? 1 : 0;
}
