// Reads a contest's final results: the contest API's scoreboard (a JSON object whose "rows"
// give each team's results by problem), or tells that a file holds an event feed instead.
//
//   {"rows": [{"team_id": "t1", "rank": 1, "score": {...},
//              "problems": [{"problem_id": "a", "num_judged": 2, "num_pending": 0,
//                            "solved": true, "time": 123}, ...]}, ...], ...}
//
// A problem's "time" is in minutes, or a relative time ("2:03:00.000"), of which the minute
// is taken; ids are strings or numbers.
#ifndef STANDINGS_INPUT_SCOREBOARD_READER_H_
#define STANDINGS_INPUT_SCOREBOARD_READER_H_

#include <string>
#include <string_view>

#include "contest/final_results.h"

enum class ResultsForm { kScoreboard, kFeed, kNeither };

// What a file of results is, from its first bytes: an object with "rows" before any "type"
// is a scoreboard, an object with "type" an event feed. Reads no further than it must.
ResultsForm resultsFormOf(std::string_view head);

// The scoreboard in `text`. Throws LoadError (status 2, `name: REASON`) when it is no JSON
// scoreboard: the reason names what is wrong and, for a row, which.
ResultsTable readScoreboard(std::string_view text, const std::string& name);

#endif  // STANDINGS_INPUT_SCOREBOARD_READER_H_
