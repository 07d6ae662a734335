// How the ranks of the teams at the top at the end came about: each one's rank at every
// contest minute where it changed, for the chart of the contest's course.
//
// The runs are replayed once, by the scoring kernel, as --at applies them: a run counts from
// the time of the latest run before it on (runs need not be in time order). A run of a user
// id that two teams share goes to the one listed first, as in standings made from scratch.
// Ranks are competition ranks by the totals alone: one more than the teams strictly ahead.
//
// Nothing is ranked as a whole. The replay notes each acceptance's new totals; the totals
// that the followed teams ever have are then few (at most a team's problems each), and for
// each of them a Fenwick tree keeps the count of teams strictly ahead of it: an acceptance
// that moves a team from behind such totals to ahead of them adds one to a range of them.
// So the cost is the replay, then a logarithm of that small set per acceptance.
#ifndef STANDINGS_STANDINGS_RANK_HISTORY_H_
#define STANDINGS_STANDINGS_RANK_HISTORY_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "contest/contest.h"
#include "standings/rules.h"

struct RankStep {
  int32_t minute = 0;  // from this minute on
  int32_t rank = 1;
};

struct TeamRankHistory {
  uint32_t team = 0;            // index into Contest::teams
  std::vector<RankStep> steps;  // by minute; the first at minute 0; ranks differ step to step
};

struct RankHistory {
  // The minutes the history spans, from 0: the contest's length, or where that is missing
  // the minute of the last run, and at least 1; a history up to a moment, that moment.
  int32_t endMinute = 1;
  bool toMoment = false;  // it stops at a moment before the end of the runs
  // The minute the public board froze, when the contest says and it lies within the span;
  // -1 otherwise.
  int32_t freezeMinute = -1;
  // After the freeze, submissions without a judgement: the ranks from then on are not known
  // (a frozen feed), only those of the runs judged.
  bool frozenAfter = false;
  // Minutes are counted in steps of this many, so that a history never holds more than a
  // bounded number of points per team whatever the contest's length: 1 on any contest of
  // usual length.
  int32_t minutesPerStep = 1;
  // The top teams at the end, in board order.
  std::vector<TeamRankHistory> teams;
  int32_t worstRank = 1;  // the largest rank any of them had
};

// Where a history stops: after the first `runs` runs, at minute `minute` (the moment of
// --at or --runs); the end of the contest by default.
struct HistoryMoment {
  size_t runs = SIZE_MAX;
  int32_t minute = -1;  // -1: that of the contest's length, or of its last run
};

// What computeRankHistory holds at most for `contest`, for the memory budget: its index of
// the runs, a few numbers per team, and a few per acceptance.
uint64_t rankHistoryBytes(const Contest& contest);

// The history of the first `top` teams at the moment (all of them when there are fewer),
// with at most `maxSteps` + 1 points per team. With `onBoard` (a non-zero mark by team: a
// group's teams), only the teams it marks are followed and ranked, among themselves.
RankHistory computeRankHistory(const Contest& contest, const Rules& rules, size_t top,
                               int32_t maxSteps = 1000, HistoryMoment moment = {},
                               const std::vector<uint8_t>* onBoard = nullptr);

#endif  // STANDINGS_STANDINGS_RANK_HISTORY_H_
