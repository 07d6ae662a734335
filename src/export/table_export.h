// The standings as plain text for people and files: a line with the title and the moment
// (and for a feed how far it reaches), then the table lined up by display columns whatever
// the names, without colours; pending cells show "?N", and where the contest names
// organisations a column after the names gives each team's, with its country. Texts go
// through the view's printable rule for UTF-8 displays, so a control character in a name
// shows as "?" and cannot move the columns.
#ifndef STANDINGS_EXPORT_TABLE_EXPORT_H_
#define STANDINGS_EXPORT_TABLE_EXPORT_H_

#include <ostream>

#include "contest/contest.h"
#include "standings/standings.h"

void writeTable(const Contest& contest, const Standings& standings, std::ostream& out);

#endif  // STANDINGS_EXPORT_TABLE_EXPORT_H_
