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
#include <string_view>

#include "contest/scoring_rules.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
#include "input/runlog_stream.h"
#include "support/byte_source.h"

// A run log's scoring: verdicts by their text, minutes rounded up, 20 minutes a rejection,
// ties by name.
inline constexpr ScoringRules kRunlogScoring{};

// Whether the runs are also read ahead, block by block on both threads, as they are read
// (the results are the same either way).
//
// Each block's runs are read from its first line start on, as a chain of records, each where
// the one before ended, with the block's own verdicts. Where the loader, reading in order,
// comes to the start of a record of a block's chain, it takes the rest of the chain as it
// stands and goes on from its end: from the same place it would read the same records, so a
// damaged file or one cut short loads as it would without the parse ahead, warnings and the
// line reading stopped at included. Only a record that begins in one block and ends in
// another, or a chain broken by damage, is read in order.
enum class RunsReadAheadMode { kOn, kOff };

// Reads the contest from `stream`, from where it stands, which has not been read yet.
// Throws MemoryBudgetExceeded, before the memory is taken, when the contest would need more
// than `budget` allows.
LoadedContest loadRunlog(RunlogStream& stream,
                         MemoryBudget budget = MemoryBudget(std::numeric_limits<uint64_t>::max()),
                         RunsReadAheadMode readAhead = RunsReadAheadMode::kOn);

// The same from `head`, bytes already read from the input's start, and then the rest of
// `rest`, named `name` in messages; a LoadError when a read fails, or when reading stopped
// before the runs (the input ends or breaks in the header or a list before them): such an
// input is no usable run log, whatever could be read of it.
LoadedContest loadRunlog(std::string_view head, ByteSource& rest, const std::string& name,
                         MemoryBudget budget);

// The same from the file at `path`; a LoadError when it cannot be opened.
LoadedContest loadRunlogFile(const std::string& path, MemoryBudget budget);

#endif  // STANDINGS_INPUT_RUNLOG_LOADER_H_
