// Makes the contest of the feed's objects once the feed has been read whole: the problems in
// ordinal order, the teams that are not hidden, the verdicts the judgement types are, and
// the runs, one per submission, in the order of their contest times.
#ifndef STANDINGS_INPUT_FEED_CONTEST_H_
#define STANDINGS_INPUT_FEED_CONTEST_H_

#include <string>

#include "contest/scoring_rules.h"
#include "input/feed_reader.h"
#include "input/feed_tables.h"
#include "input/load_result.h"
#include "input/memory_budget.h"

// The contest API's scoring, which a feed's contest takes: verdicts by their judgement
// type's flags, minutes rounded down, ties by the last acceptance; the penalty per rejection
// is the contest's own (`penalty_time`), 20 when it gives none.
inline constexpr ScoringRules kFeedScoring{ScoringRules::VerdictsBy::kFlags,
                                           ScoringRules::Minute::kRoundedDown, 20, true};

// `name` is the feed's name for messages. Throws LoadError (status 2) for a feed without a
// contest object or without problems, and MemoryBudgetExceeded before the contest would
// take more than the budget has left. The tables' judgements are given back on the way.
LoadedContest makeFeedContest(FeedTables& tables, const FeedReadSummary& summary,
                              const std::string& name, MemoryBudget& budget);

#endif  // STANDINGS_INPUT_FEED_CONTEST_H_
