// The standings as one JSON object, for programs:
//
//   {"title": "...", "lengthMinutes": 300,
//    "moment": {"minute": 150, "runs": 412},
//    "problems": [{"label": "A"}, ...],
//    "rows": [{"rank": 1, "team": "...", "solved": 2, "penalty": 67,
//              "problems": [{"solved": true, "minute": 23, "rejections": 1,
//                            "firstToSolve": false}, ...]}, ...]}
//
// A row per team in board order, a problem entry per problem in the problems' order; the
// minute of an unsolved problem is null, and its rejections are those so far. Strings are
// UTF-8 whatever the run log held (a byte that does not decode becomes U+FFFD) and escaped
// by the JSON rules; every control character (C0, DEL and C1), bidirectional control and
// line or paragraph separator is escaped too (\n, \u001b, \u009b, \u202e), wherever the
// output goes, so that none reaches a terminal or an editor as it is.
#ifndef STANDINGS_EXPORT_JSON_EXPORT_H_
#define STANDINGS_EXPORT_JSON_EXPORT_H_

#include <ostream>
#include <string>
#include <string_view>

#include "contest/contest.h"
#include "standings/standings.h"

void writeJson(const Contest& contest, const Standings& standings, std::ostream& out);

// `text` as a JSON string, quotes included.
void appendJsonString(std::string& out, std::string_view text);

#endif  // STANDINGS_EXPORT_JSON_EXPORT_H_
