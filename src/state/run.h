// One submission as the run log records it, and the list that holds a contest's runs.
#ifndef STANDINGS_STATE_RUN_H_
#define STANDINGS_STATE_RUN_H_

#include <cstdint>
#include <vector>

#include "state/bulk_memory.h"
#include "state/small_text.h"

// One submission: one line of the run log's runs section.
struct Run {
  int32_t time = 0;          // seconds from the contest start
  SmallText verdict;         // exactly as written, e.g. "OK"
  int32_t userId = 0;        // matched against Team::userId
  int32_t problem = 0;       // zero-based; may lie outside the problem range
  int32_t seventhValue = 0;  // stored for completeness; nothing reads it
  int32_t testNumber = 0;    // the test a rejected submission failed on
};

// The runs of a contest, the largest array it holds by far.
using RunList = std::vector<Run, BulkAllocator<Run>>;

#endif  // STANDINGS_STATE_RUN_H_
