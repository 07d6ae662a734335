// What the modes of program.cpp and live_modes.cpp share: how a contest that could not be
// read is told, what is told after the view, and the checks made before the terminal is
// touched.
#ifndef STANDINGS_APP_PROGRAM_PARTS_H_
#define STANDINGS_APP_PROGRAM_PARTS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/options.h"
#include "console/console.h"
#include "contest/contest.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
#include "standings/standings.h"
#include "text/text_encoding.h"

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

// Reads a contest from somewhere other than the file or folder named (a pipe, standard
// input, a contest server), within `budget`; throws as the loaders do.
using ContestLoader = std::function<LoadedContest(const MemoryBudget& budget)>;
// A mode run over the contest that `load` reads, or over the file or folder named when
// `load` is null; its exit status.
using ShowWith = std::function<int(const ContestLoader& load)>;

// The cursor of a moment of --at, --runs or --start; the end for none.
int32_t snapshotCursor(const Contest& contest, const Snapshot& snapshot);

// One line on standard error; the reasons can quote the contest's own texts (a value of the
// feed), escaped so.
void reportLoadError(const LoadError& error);

// Says why the screen could not be written, where there is something to say. A reader that
// went away (`| head`) is no failure, for the screen as for every other format.
bool succeeded(const ConsoleIo& console);

// True when --follow names no team, or one whose name is on the first board; says so when
// not. A fault of the command line: told before anything is written or the terminal touched.
bool followable(const Contest& contest, const Standings& first, const Options& options);

// The warning of a run log cut short comes after exit; the view says so at once too.
std::string cutShortNotice(const LoadReport& report);

std::function<TextEncoding()> textsOf(const Contest& contest);

// What the reading passed over, told once the terminal is given back and the last view
// written, so that it stays in sight.
void reportPassedOver(const Contest& contest, const LoadReport& report,
                      const std::string& shownPath);

#endif  // STANDINGS_APP_PROGRAM_PARTS_H_
