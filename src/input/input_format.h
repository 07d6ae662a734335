// The formats a contest's input can come in, as a table: how each is recognised from the
// first bytes of its input, how it is loaded, and the scoring rules its contests take. A new
// format is a row here and its loader's files; nothing else names the formats.
//
// An input is recognised from the bytes it gave, never by looking ahead in a file, and those
// bytes are then loaded, followed by the rest: a pipe is read once.
#ifndef STANDINGS_INPUT_INPUT_FORMAT_H_
#define STANDINGS_INPUT_INPUT_FORMAT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contest/scoring_rules.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
#include "support/byte_source.h"

enum class Recognition : uint8_t { kYes, kNo, kUndecided };

struct InputFormat {
  const char* name;  // "event feed", in tests and messages
  // Whether an input that starts with `head` is of this format; kUndecided while more bytes
  // are needed to tell, never when `whole` (`head` is all of the input).
  Recognition (*recognise)(std::string_view head, bool whole);
  // Loads `head`, bytes already read from the input's start, then the rest of `rest`,
  // named `name` in messages. Throws LoadError when there is no contest to show, and
  // MemoryBudgetExceeded before the contest would take more than `budget`.
  LoadedContest (*load)(std::string_view head, ByteSource& rest, const std::string& name,
                        MemoryBudget budget);
  // How its contests are scored (the loader fills Contest::scoring so; a contest may
  // change what its format leaves to it, as a feed's penalty time).
  const ScoringRules* rules;
  // The names its input has in a contest package folder, in the order they are looked for.
  std::vector<std::string> namesInFolder;
  // Whether an input of it that is still being written (a pipe, a contest server) is followed
  // as it comes, its contest growing event by event; else it is read to its end first.
  bool followed;
};

// The formats in the order they are tried: the first that recognises an input loads it. The
// last, the run log, takes any input.
const std::vector<InputFormat>& inputFormats();

// The format of an input that is all of `head`.
const InputFormat& formatOf(std::string_view head);

// The format of an input and the bytes read from its start to tell it, which its loader is
// given before the rest.
struct RecognisedInput {
  const InputFormat* format = nullptr;
  std::string head;
};

// Reads from `source` as far as it takes to recognise its format. Throws LoadError "cannot
// read" when a read fails first, MemoryBudgetExceeded when the bytes it takes to tell do not
// fit the budget.
RecognisedInput recogniseInput(ByteSource& source, const std::string& name,
                               const MemoryBudget& budget);

// Reads from `source` as far as it takes to recognise the input's format (or takes
// `format` as given), then loads it. Throws LoadError "cannot read" when a read fails before
// the format is told, and as the format's loader does; MemoryBudgetExceeded when the bytes
// it takes to tell do not fit the budget.
LoadedContest loadInput(ByteSource& source, const std::string& name, MemoryBudget budget,
                        const InputFormat* format = nullptr);

#endif  // STANDINGS_INPUT_INPUT_FORMAT_H_
