// Loads a contest from the contest API's event feed (NDJSON: one event a line).
//
// What is read: the contest (its name, length, penalty and freeze), the problems, teams,
// judgement types, submissions and judgements; everything else is passed over. A line that
// is not a JSON object is passed over and counted in a warning, as are submissions that have
// no judgement yet. See input/feed_contest.h for how the objects become the contest.
#ifndef STANDINGS_INPUT_FEED_LOADER_H_
#define STANDINGS_INPUT_FEED_LOADER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "input/feed_reader.h"
#include "input/load_result.h"
#include "input/memory_budget.h"

// Throws LoadError: status 2 when `path` cannot be read or is not a contest feed (no contest
// object, no problems). Throws MemoryBudgetExceeded before the contest would take more than
// `budget`.
LoadedContest loadFeed(const std::string& path, MemoryBudget budget);

// The same over bytes held in memory, named `name` in messages, read `blockBytes` at a time
// (small sizes let tests cross every block boundary).
LoadedContest loadFeedText(std::string_view bytes, MemoryBudget budget,
                           const std::string& name = "feed",
                           std::size_t blockBytes = kFeedBlockBytes);

#endif  // STANDINGS_INPUT_FEED_LOADER_H_
