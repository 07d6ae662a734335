#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "app/award_check.h"
#include "app/boards.h"
#include "app/exports.h"
#include "app/live_modes.h"
#include "app/program_parts.h"
#include "app/find_prompt.h"
#include "app/key_loop.h"
#include "app/message_text.h"
#include "app/navigation.h"
#include "app/results_file.h"
#include "app/reveal_cursor.h"
#include "app/run_cursor.h"
#include "console/console.h"
#include "input/contest_source.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
#include "standings/reveal.h"
#include "standings/standings_engine.h"
#include "support/native_text.h"
#include "support/output_target.h"
#include "text/text_format.h"
#include "view/award_list.h"
#include "view/standings_screen.h"

namespace {

// The warnings of a run log cut short and of submissions without a judgement come after
// exit; the view says so at once too, in the credit line's free space (both in fewer words).
std::string viewNotice(const Contest& contest, const LoadReport& report) {
  const uint64_t unjudged = contest.progress.pending;
  const std::string line = std::to_string(report.stopLine);
  if (!report.complete && unjudged != 0) {
    return "cut short at line " + line + "; " + std::to_string(unjudged) + " not judged";
  }
  if (!report.complete) return cutShortNotice(report);
  if (unjudged == 1) return "1 submission has no judgement";
  if (unjudged != 0) return std::to_string(unjudged) + " submissions have no judgement";
  return std::string();
}

// A fault of the command line that only the contest shows (a ceremony without a freeze
// time, a group it does not have), found before anything is shown: told alone, as a run log
// that cannot be read is.
struct Refused {
  std::string message;
};

// The board --group chooses (boards.h): every team without it.
int64_t chosenBoard(const Contest& contest, const Options& options) {
  if (!options.group) return kAllTeams;
  const std::optional<uint32_t> group = groupNamed(contest, *options.group);
  if (!group) throw Refused{unknownGroupError(contest, *options.group)};
  return *group;
}

// The engine made for a mode, on the board --group chooses.
StandingsEngine& boardEngine(const Contest& contest, const Options& options) {
  StandingsEngine& engine = keptToTheEnd(StandingsEngine(contest, rulesFor(contest)));
  engine.setBoardTeams(boardTeams(contest, chosenBoard(contest, options)));
  return engine;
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
  return writeHistoryFile(options.historyPath, contest, options.top, budget, moment,
                          boardTeams(contest, chosenBoard(contest, options)));
}

// What each mode does with the contest loaded, with what is left of the memory budget once
// the contest and its standings are counted; the exit status: 1 when the screen, an export or
// the chart could not be written, 2 when no team's name holds the text to follow.
using Show = int (*)(const Contest& contest, const LoadReport& report, const Options& options,
                     MemoryBudget& budget);

int replay(const Contest& contest, const LoadReport& report, const Options& options,
           MemoryBudget& budget) {
  StandingsEngine& engine = boardEngine(contest, options);
  // The first screen shows the contest exactly as loaded, with nothing replayed before it,
  // or at the moment asked for, as --at would show it.
  const Standings& first = options.start.kind == Snapshot::Kind::kNone
                               ? engine.loaded()
                               : engine.at(snapshotCursor(contest, options.start));
  if (!followable(contest, first, options)) return 2;
  const bool chartWritten = charted(contest, options, budget);
  const auto console = openConsole(ConsoleUse::kReplay, textsOf(contest));
  RunCursor cursor(contest, engine, chosenBoard(contest, options));
  KeyLoopOptions loop;
  loop.notice = viewNotice(contest, report);
  loop.follow = options.follow.value_or(std::string());
  loop.medals = options.ceremony.medals;
  runKeyLoop(contest, cursor, *console, loop);
  console->finish();
  return succeeded(*console) && chartWritten ? 0 : 1;
}

int oneScreen(const Contest& contest, const LoadReport& /*report*/, const Options& options,
              MemoryBudget& budget) {
  StandingsEngine& engine = boardEngine(contest, options);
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
  StandingsEngine& engine = boardEngine(contest, options);
  const bool chartWritten = charted(contest, options, budget);
  engine.at(snapshotCursor(contest, options.snapshot));
  return writeStandingsExport(options, contest, engine, budget) && chartWritten ? 0 : 1;
}

int diffMoments(const Contest& contest, const LoadReport& /*report*/, const Options& options,
                MemoryBudget& budget) {
  StandingsEngine& engine = boardEngine(contest, options);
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
  const int64_t board = chosenBoard(contest, options);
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
  RevealOptions reveals;
  reveals.freezeTime = *freezeTime;
  reveals.medals = options.ceremony.medals;
  reveals.results = std::move(results);
  reveals.onBoard = boardTeams(contest, board);
  reveals.groupWinners = options.ceremony.groupWinners;
  Reveal& reveal = keptToTheEnd(Reveal(contest, rulesFor(contest), std::move(reveals)));
  if (!revealable(contest, reveal, options)) return 2;
  if (!followable(contest, reveal.standings(), options)) return 2;
  const auto console = openConsole(ConsoleUse::kReplay, textsOf(contest));
  RevealCursor cursor(contest, reveal, boardName(contest, board));
  KeyLoopOptions loop;
  loop.notice = cutShortNotice(report);
  loop.follow = options.follow.value_or(std::string());
  loop.medals = options.ceremony.medals;
  runKeyLoop(contest, cursor, *console, loop);
  // Files and pipes show no card: a ceremony that reached its end lists every award after
  // its last screen.
  if (!console->fullScreen() && reveal.atEnd()) {
    ScreenStream out(console->screen());
    writeAwardList(contest, reveal.standings(), reveal.awardsSoFar(), out);
  }
  console->finish();
  const bool written = succeeded(*console);
  // The feed's own awards, against the ceremony's with every result out (wherever the keys
  // left it), told after the last view.
  if (!contest.awards.empty()) {
    reveal.toEnd();
    for (const std::string& difference :
         awardDifferences(contest, reveal.standings(), reveal.awardsSoFar())) {
      writeErrorLine("standings: warning: " + messageText(options.runlogPath) + ": " +
                     difference);
    }
  }
  return written ? 0 : 1;
}

// Help and version on standard output; a reader that went away is a failure.
int printed(const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

// Reads the contest by `load` (the file or folder named, when null), shows it as `show` does,
// then tells what the reading passed over.
int withContest(const Options& options, Show show, const ContestLoader& load = nullptr) {
  const std::string shownPath = messageText(options.runlogPath);
  LoadedContest* loaded = nullptr;
  const MemoryBudget budget(MemoryBudget::defaultLimit());
  try {
    if (load) {
      loaded = &keptToTheEnd(load(budget));
    } else {
      const ContestSource source = resolveContestSource(options.runlogPath);
      // Before anything is read or written: the chart or the export would take the
      // contest's place.
      const std::pair<const char*, const std::string*> outputs[] = {
          {"--history", &options.historyPath}, {"--output", &options.outputPath}};
      for (const auto& [option, path] : outputs) {
        if (!path->empty() && sameFile(source.path, *path)) {
          writeErrorLine(std::string("standings: ") + option + " '" + messageText(*path) +
                         "' is the contest being read: give the " +
                         (path == &options.historyPath ? "chart" : "export") + " another file");
          return 2;
        }
      }
      loaded = &keptToTheEnd(loadContest(source, budget));
    }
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
  reportPassedOver(contest, report, shownPath);
  return status;
}

// A mode that shows the contest as it stands: a contest that is still being written (a
// server's, standard input's) is read to its end first, as far as it goes now.
int withContestNow(const Options& options, Show show) {
  const LiveInput input = liveInputOf(options);
  // A pipe is read by the file's loader as it is; a file that grows, as it stands now.
  if (input == LiveInput::kServer || input == LiveInput::kStandardInput) {
    return withContest(options, show, [&options, input](const MemoryBudget& budget) {
      return loadLiveInputNow(options, input, budget);
    });
  }
  return withContest(options, show);
}

}  // namespace

int runProgram(const Options& options) {
  switch (modeFor(options)) {
    case Mode::kHelp:
      return printed(usageText(consoleHelpNote()));
    case Mode::kVersion:
      return printed(versionText());
    case Mode::kReplay: {
      const LiveInput input = liveInputOf(options);
      if (input == LiveInput::kNone) return withContest(options, replay);
      return viewLive(options, input, [&options](const ContestLoader& load) {
        return withContest(options, replay, load);
      });
    }
    case Mode::kOneScreen:
      return withContestNow(options, oneScreen);
    case Mode::kExport:
      return withContestNow(options, exportStandings);
    case Mode::kChart:
      return withContestNow(options, chartAlone);
    case Mode::kCeremony:
      return withContestNow(options, ceremony);
    case Mode::kDiff:
      return withContestNow(options, diffMoments);
    case Mode::kLiveExport: {
      const LiveInput input = liveInputOf(options);
      return exportLive(options, input, [&options](const ContestLoader& load) {
        return withContest(options, exportStandings, load);
      });
    }
  }
  return 2;
}
