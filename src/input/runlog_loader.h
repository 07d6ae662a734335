// Reads a contest from its run log, once, at start-up.
//
// The run log is XML-like but is read strictly by position: the loader counts double quotes,
// line ends and tokens and never looks at element or attribute names. The only words it
// recognises are the closing tags "</users>", "</problems>", "</languages>" and "</runs>".
//
//   line 1            anything
//   line 2            the second quoted value is the contest length in seconds
//   line 3            the contest name, between the first '>' and the next '<'
//   line 4            anything
//   users records     value 1 user id, value 2 team name; closed by "</users>"
//   one line          anything
//   problem lines     one problem each; closed by "</problems>"
//   any lines         closed by "</languages>"
//   one line          anything
//   runs records      values 2 time, 3 verdict, 4 user id, 5 problem number (from 1),
//                     9 the test number; closed by "</runs>" or the end of the file
//
// A damaged file only loads less; the report says whether the runs were read to their
// closing tag, and where reading stopped if not.
#ifndef STANDINGS_INPUT_RUNLOG_LOADER_H_
#define STANDINGS_INPUT_RUNLOG_LOADER_H_

#include <cstdint>
#include <limits>
#include <string>

#include "input/load_result.h"
#include "input/memory_budget.h"
#include "input/runlog_stream.h"

// Reads the contest from `stream`, from where it stands. Throws MemoryBudgetExceeded, before
// the memory is taken, when the contest would need more than `budget` allows.
LoadedContest loadRunlog(RunlogStream& stream,
                         MemoryBudget budget = MemoryBudget(std::numeric_limits<uint64_t>::max()));

// The same from the file at `path`; a LoadError when it cannot be opened or read, or when
// reading stopped before the runs (the file ends or breaks in the header or a list before
// them): such a file is no usable run log, whatever could be read of it.
LoadedContest loadRunlogFile(const std::string& path, MemoryBudget budget);

#endif  // STANDINGS_INPUT_RUNLOG_LOADER_H_
