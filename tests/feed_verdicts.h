// A contest built by hand for a test, made an event feed's: scored by the feed's rules, its
// verdicts by their flags: "AC" solves, "WA" costs a penalty, "?" is a submission without a
// judgement.
#ifndef STANDINGS_TESTS_FEED_VERDICTS_H_
#define STANDINGS_TESTS_FEED_VERDICTS_H_

#include "contest/contest.h"
#include "input/feed_contest.h"

inline void scoreAsFeed(Contest& contest) {
  contest.format = ContestFormat::kFeed;
  contest.scoring = kFeedScoring;
  contest.reportsTests = false;
  for (Verdict& verdict : contest.verdicts) {
    verdict.solved = verdict.text == "AC";
    verdict.penalty = verdict.text == "WA";
    verdict.pending = verdict.text == "?";
  }
}

#endif  // STANDINGS_TESTS_FEED_VERDICTS_H_
