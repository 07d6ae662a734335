// The standings as one JSON object, for programs:
//
//   {"title": "...", "lengthMinutes": 300,
//    "moment": {"minute": 150, "runs": 412},
//    "progress": {"text": "frozen at 4:00, 43 pending", "state": "frozen",
//                 "frozenAtMinute": 240, "reachedMinute": 299, "pending": 43},
//    "problems": [{"label": "A"}, ...],
//    "rows": [{"rank": 1, "team": "...", "organization": "...", "country": "SWE",
//              "solved": 2, "penalty": 67, "bestRank": 1, "worstRank": 3,
//              "problems": [{"solved": true, "minute": 23, "rejections": 1, "pending": 0,
//                            "firstToSolve": false}, ...],
//              "awards": [{"kind": "gold-medal", "title": "Gold medal"},
//                         {"kind": "first-to-solve", "problem": "C",
//                          "title": "First to solve C"},
//                         {"kind": "group-winner", "group": "Europe",
//                          "title": "Europe champion"}]}, ...]}
//
// A row per team in board order, a problem entry per problem in the problems' order; the
// minute of an unsolved problem is null, and its rejections are those so far; `pending`
// counts its submissions without a judgement while it is not solved. `progress` tells how
// far a feed reaches (export_texts.h: FeedReach; `frozenAtMinute` null where the feed names
// no freeze), and is left out for a run log. `organization` and `country` (null for a team
// without) are there when the contest names organisations. `bestRank` and `worstRank` are
// the final ranks the team can still finish at, every pending cell of the board coming out
// either way (both its rank where none is pending). `awards`, with the awards given, holds the team's
// settled awards: "winner", "gold-medal", "silver-medal", "bronze-medal", "first-to-solve"
// (with its problem's label) and "group-winner" (with the group's name).
//
// Strings are UTF-8 whatever the run log held (a byte that does not decode becomes U+FFFD)
// and escaped by the JSON rules; every control character (C0, DEL and C1), bidirectional
// control and line or paragraph separator is escaped too (\n, \u001b, \u009b, \u202e),
// wherever the output goes, so that none reaches a terminal or an editor as it is.
#ifndef STANDINGS_EXPORT_JSON_EXPORT_H_
#define STANDINGS_EXPORT_JSON_EXPORT_H_

#include <ostream>
#include <string>
#include <string_view>

#include "contest/contest.h"
#include "export/board_facts.h"
#include "standings/standings.h"

void writeJson(const Contest& contest, const Standings& standings, std::ostream& out,
               const BoardFacts& facts = BoardFacts());

// `text` as a JSON string, quotes included.
void appendJsonString(std::string& out, std::string_view text);

#endif  // STANDINGS_EXPORT_JSON_EXPORT_H_
