// The results of a whole contest as the final results a ceremony reveals to (contest/
// final_results.h): a full event feed given as the results of its frozen public one.
#ifndef STANDINGS_STANDINGS_CONTEST_RESULTS_H_
#define STANDINGS_STANDINGS_CONTEST_RESULTS_H_

#include "contest/contest.h"
#include "contest/final_results.h"
#include "standings/rules.h"

// Every team's result on every problem with all of `contest`'s runs applied, by the teams'
// and problems' ids; a solve keeps its time to the second.
ResultsTable contestResults(const Contest& contest, const Rules& rules);

#endif  // STANDINGS_STANDINGS_CONTEST_RESULTS_H_
