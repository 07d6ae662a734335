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
#include "input/input_format.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
#include "support/byte_source.h"

// Whether an input that starts with `head` is a feed: its first character after blanks
// (space, tab, CR, LF) and a UTF-8 byte order mark is '{'. `whole`: `head` is all of it.
Recognition recogniseFeed(std::string_view head, bool whole);

// Loads the feed of `head`, bytes already read from its start, then the rest of `rest`,
// named `name` in messages. Throws LoadError (status 2) when it is not a contest feed (no
// contest object, no problems), and MemoryBudgetExceeded before the contest would take more
// than `budget`. A read that fails ends the feed, with a warning.
LoadedContest loadFeed(std::string_view head, ByteSource& rest, const std::string& name,
                       MemoryBudget budget);

// The same from the file at `path`; a LoadError (status 2) when it cannot be read.
LoadedContest loadFeed(const std::string& path, MemoryBudget budget);

// The same over bytes held in memory, named `name` in messages, read `blockBytes` at a time
// (small sizes let tests cross every block boundary).
LoadedContest loadFeedText(std::string_view bytes, MemoryBudget budget,
                           const std::string& name = "feed",
                           std::size_t blockBytes = kFeedBlockBytes);

#endif  // STANDINGS_INPUT_FEED_LOADER_H_
