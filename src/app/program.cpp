#include "app/program.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "app/find_prompt.h"
#include "app/message_text.h"
#include "app/navigation.h"
#include "app/replay.h"
#include "console/console.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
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
    std::fprintf(stderr, "standings: cannot read '%s': %s\n", messageText(error.path()).c_str(), error.what());
  } else {
    std::fprintf(stderr, "standings: %s: %s\n", messageText(error.path()).c_str(), error.what());
  }
}

// Shows the contest as the options ask. The exit status: 1 when the screen could not be
// written, 2 when no team's name holds the text to follow.
int show(const Contest& contest, const Options& options) {
  StandingsEngine& engine = keptToTheEnd(StandingsEngine(contest, rulesFor(contest)));
  auto texts = [&contest] { return contestTextEncoding(contest); };
  if (options.snapshot.kind != Snapshot::Kind::kNone) {
    const auto console = openConsole(ConsoleUse::kOneScreen, texts);
    const Standings& standings = engine.at(snapshotCursor(contest, options.snapshot));
    ScreenStream out(console->screen());
    drawStandings(contest, standings, out);
    console->finish();
    return console->failed() ? 1 : 0;
  }
  // The first screen shows the contest exactly as loaded, with nothing replayed before it,
  // or at the moment asked for, as --at would show it.
  const Standings& first = options.start.kind == Snapshot::Kind::kNone
                               ? engine.loaded()
                               : engine.at(snapshotCursor(contest, options.start));
  // Before the terminal is touched, so that the message stands alone.
  if (options.follow && !findRow(contest, first, *options.follow, 0, true)) {
    std::fprintf(stderr, "standings: no team's name contains '%s'\n",
                 messageText(*options.follow).c_str());
    return 2;
  }
  const auto console = openConsole(ConsoleUse::kReplay, texts);
  runReplay(contest, engine, *console, options.follow.value_or(std::string()));
  console->finish();
  return console->failed() ? 1 : 0;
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
  int status = 0;
  try {
    status = show(loaded->contest, options);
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
  return status;
}
