#include "app/program.h"

#include <cstdio>
#include <exception>
#include <string>

#include "app/navigation.h"
#include "app/replay.h"
#include "console/console.h"
#include "input/runlog_loader.h"
#include "standings/standings_computation.h"
#include "view/standings_screen.h"

namespace {

int32_t snapshotCursor(const ContestState& state, const Snapshot& snapshot) {
  switch (snapshot.kind) {
    case Snapshot::Kind::kTime:
      return leadingRunsUpTo(state.runs, snapshot.value);
    case Snapshot::Kind::kRuns:
      return static_cast<int32_t>(std::min<int64_t>(snapshot.value, lastCursor(state.runs)));
    case Snapshot::Kind::kEnd:
    case Snapshot::Kind::kNone:
      break;
  }
  return lastCursor(state.runs);
}

// The contest state lives until the process ends, and is not taken apart then: the OS takes
// back its memory at once, where freeing it block by block would take a large part of a short
// run.
// A sanitizer build frees it, so that its leak check still means something.
ContestState& newContestState(RunlogStream stream) {
#if defined(STANDINGS_FREE_AT_EXIT)
  static ContestState state(std::move(stream));
  return state;
#else
  return *new ContestState(std::move(stream));
#endif
}

}  // namespace

int runProgram(const Options& options) {
  std::string reason;
  RunlogStream stream = RunlogStream::openFile(options.runlogPath, reason);
  if (!reason.empty()) {
    std::fprintf(stderr, "standings: cannot read '%s': %s\n", options.runlogPath.c_str(),
                 reason.c_str());
    return 2;
  }
  ContestState& state = newContestState(std::move(stream));
  LoadReport report;
  try {
    report = loadRunlog(state, MemoryBudget(MemoryBudget::defaultLimit()));
  } catch (const std::exception& error) {
    // The budget, or an allocation that failed all the same.
    std::fprintf(stderr, "standings: %s: %s\n", options.runlogPath.c_str(), error.what());
    return 1;
  }

  bool failed = false;
  if (options.snapshot.kind != Snapshot::Kind::kNone) {
    const auto console =
        openConsole(ConsoleUse::kOneScreen, [&state] { return runlogTextEncoding(state); });
    state.cursor = snapshotCursor(state, options.snapshot);
    recomputeStandings(state, state.cursor);
    ScreenStream out(console->screen());
    drawStandings(state, out);
    console->finish();
    failed = console->failed();
  } else {
    const auto console =
        openConsole(ConsoleUse::kReplay, [&state] { return runlogTextEncoding(state); });
    runReplay(state, *console);
    console->finish();
    failed = console->failed();
  }
  // After the terminal is given back and the last view written, so that it stays in sight.
  if (!report.complete) {
    std::fprintf(stderr,
                 "standings: warning: %s: reading stopped at line %llu; read %llu teams, %d "
                 "problems, %llu runs\n",
                 options.runlogPath.c_str(), static_cast<unsigned long long>(report.stopLine),
                 static_cast<unsigned long long>(state.teams.size()),
                 static_cast<int>(state.problemCount),
                 static_cast<unsigned long long>(state.runs.size()));
  }
  return failed ? 1 : 0;
}
