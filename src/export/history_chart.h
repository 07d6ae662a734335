// The course of a contest as an SVG chart, written directly: x the contest minute from 0 to
// the end (or the moment the history stops at), y the rank with 1 at the top, a dashed line
// down at the freeze when the contest has one (past it, a frozen feed's lines faint and
// dashed: the ranks there are only those of runs judged), a stepped line per team of the history in a colour
// of its own with the team's final rank and name at its end, axes with hours and minutes and
// ranks, and the contest's title. One self-contained file: no scripts, fonts or images.
//
// Ranks far below the top would squeeze the top teams' lines together, so the chart shows
// ranks down to about twice the teams it follows; a line leaves at the bottom edge while its
// team is further down.
#ifndef STANDINGS_EXPORT_HISTORY_CHART_H_
#define STANDINGS_EXPORT_HISTORY_CHART_H_

#include <ostream>

#include "contest/contest.h"
#include "standings/rank_history.h"

void writeHistoryChart(const Contest& contest, const RankHistory& history, std::ostream& out);

#endif  // STANDINGS_EXPORT_HISTORY_CHART_H_
