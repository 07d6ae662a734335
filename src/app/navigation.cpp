/*
 * Pure cursor moves by contest minute and time: each walks one run at a time from the cursor and
 * stays within 0 and lastCursor.
 */
#include "app/navigation.h"

#include <algorithm>
#include <limits>


int32_t lastCursor(const RunList& runs) {
  // The size is held at the int32 maximum so that the cast cannot overflow; an empty list gives 0.
  return static_cast<int32_t>(
      std::min(runs.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max())));
}

int32_t minuteForward(const RunList& runs, int32_t cursor) {
  if (cursor >= lastCursor(runs)) return cursor;
  return advanceToMinute(runs, cursor, runMinute(runs[static_cast<size_t>(cursor)].time));
}

int32_t minuteBack(const RunList& runs, int32_t cursor) {
  if (cursor <= 0) return cursor;
  const int32_t minute = runMinute(runs[static_cast<size_t>(cursor) - 1].time);
  while (cursor > 0 && runMinute(runs[static_cast<size_t>(cursor) - 1].time) >= minute) --cursor;
  return cursor;
}

int32_t advanceToMinute(const RunList& runs, int32_t cursor, int64_t minute) {
  const int32_t last = lastCursor(runs);
  while (cursor < last && runMinute(runs[static_cast<size_t>(cursor)].time) <= minute) ++cursor;
  return cursor;
}

int32_t leadingRunsUpTo(const RunList& runs, int64_t seconds) {
  const int32_t last = lastCursor(runs);
  int32_t cursor = 0;
  while (cursor < last && runs[static_cast<size_t>(cursor)].time <= seconds) ++cursor;
  return cursor;
}
