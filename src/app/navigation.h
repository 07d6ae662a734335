// Where the run cursor goes on the keys that move it more than one run: by contest minutes,
// to a contest time, to either end. Pure functions of the runs and the cursor.
//
// A run's minute is runMinute of its time (contest/contest.h). Runs need not be in time
// order; the moves below look only at the runs next to the cursor, so out-of-order runs make
// uneven jumps but never skip the cursor past one.
#ifndef STANDINGS_APP_NAVIGATION_H_
#define STANDINGS_APP_NAVIGATION_H_

#include <cstdint>

#include "contest/contest.h"

// One contest minute forward: with M the minute of the next run to apply, applies runs while
// the next one's minute is at most M. At the end it stays.
int32_t minuteForward(const RunList& runs, int32_t cursor);

// One contest minute back: with M the minute of the last applied run, takes runs back while
// the last applied one's minute is at least M. At the start it stays.
int32_t minuteBack(const RunList& runs, int32_t cursor);

// Applies runs while the next one's minute is at most `minute`; never moves back.
int32_t advanceToMinute(const RunList& runs, int32_t cursor, int64_t minute);

// The number of leading runs whose time is at most `seconds`: the count stops at the first
// later run.
int32_t leadingRunsUpTo(const RunList& runs, int64_t seconds);

// The cursor's range: 0 to the number of runs that an int cursor can count.
int32_t lastCursor(const RunList& runs);

#endif  // STANDINGS_APP_NAVIGATION_H_
