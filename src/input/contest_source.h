// Where a contest comes from, given the path on the command line: a file or a pipe, whose
// format is recognised from its first bytes (input/input_format.h), or a contest package
// folder that holds its input under a name a format has there (event-feed.ndjson, say).
#ifndef STANDINGS_INPUT_CONTEST_SOURCE_H_
#define STANDINGS_INPUT_CONTEST_SOURCE_H_

#include <string>

#include "input/input_format.h"
#include "input/load_result.h"
#include "input/memory_budget.h"

struct ContestSource {
  std::string path;  // the file to read: `path` itself, or the input in the folder it names
  // The format a folder names its input for; null: recognised from the input's first bytes.
  const InputFormat* format = nullptr;
};

// Throws LoadError, status 2, "cannot read 'PATH': REASON" when `path` does not exist or is a
// folder without a contest's input in it. Opens nothing: opening a pipe would wait for a
// writer.
ContestSource resolveContestSource(const std::string& path);

// Opens the source's file or pipe, recognises its format from the bytes it gives (unless
// the folder told it) and loads it. Throws LoadError and MemoryBudgetExceeded as
// loadInput() does, and LoadError "cannot read" when it names no regular file or pipe or
// cannot be opened.
LoadedContest loadContest(const ContestSource& source, MemoryBudget budget);

#endif  // STANDINGS_INPUT_CONTEST_SOURCE_H_
