// A contest as its source describes it, whatever the format: the title and length, the
// problems, the teams and the runs in the order they are replayed. Plain read-only data once
// a loader has made it; the standings are worked out from it by the engine (standings/).
#ifndef STANDINGS_CONTEST_CONTEST_H_
#define STANDINGS_CONTEST_CONTEST_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contest/scoring_rules.h"
#include "support/bulk_memory.h"

// One contestant.
struct Team {
  std::string name;    // shown name, byte for byte as read
  int32_t userId = 0;  // what runs name their team by; two teams may share one
};

// One submission.
struct Run {
  int32_t time = 0;        // seconds from the contest start
  int32_t userId = 0;      // the team it names; may match none
  int32_t problem = 0;     // zero-based; may lie outside 0..problemCount-1
  int32_t testNumber = 0;  // the test a rejected submission failed on, where the format says
  uint32_t verdict = 0;    // index into Contest::verdicts
};

// The runs of a contest, the largest array it holds by far.
using RunList = BulkVector<Run>;
// The teams of a contest, tens of thousands on a large one: in bulk memory, like the runs.
using TeamList = BulkVector<Team>;

// A verdict as the source names it. A contest has a handful of them, so a run holds an index.
struct Verdict {
  std::string text;      // as shown: "OK", "WA"; a feed's judgement type id
  bool solved = false;   // a feed's judgement type flags; a run log's verdicts go by text
  bool penalty = false;
};

struct Contest {
  std::string contestName;
  int32_t contestDuration = 0;  // seconds
  int32_t problemCount = 0;
  // The column headers a feed gives its problems, in problem order; empty where the problems
  // have letters (a run log).
  std::vector<std::string> problemLabels;
  TeamList teams;
  RunList runs;
  std::vector<Verdict> verdicts;
  // How its runs are scored: a run log's rules unless the loader says otherwise.
  ScoringRules scoring;
  // Where the public board froze, in contest seconds, when the source says (a feed).
  std::optional<int32_t> freezeTime;
  // The summary line of a rejection names the test it failed on (run logs do).
  bool reportsTests = true;
};

constexpr int32_t kSecondsPerMinute = 60;

// The contest minute a time falls in, as the footer and the moves by minutes count it: the
// seconds divided by 60, truncating toward zero (so -59 to 59 seconds are all minute 0).
inline int32_t runMinute(int32_t seconds) { return seconds / kSecondsPerMinute; }

// The contest's length in whole minutes, truncated.
inline int32_t lengthMinutes(const Contest& contest) {
  return contest.contestDuration / kSecondsPerMinute;
}

// A problem's header: the label its source gives it, else the single character 'A' + index,
// on up the character codes past 'Z'.
std::string problemLabel(const Contest& contest, int32_t problem);

#endif  // STANDINGS_CONTEST_CONTEST_H_
