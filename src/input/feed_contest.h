// Makes the contest of the feed's objects once the feed has been read whole: the problems in
// ordinal order, the teams that are not hidden, the verdicts the judgement types are, and
// the runs, one per submission, in the order of their contest times.
#ifndef STANDINGS_INPUT_FEED_CONTEST_H_
#define STANDINGS_INPUT_FEED_CONTEST_H_

#include <cstdint>
#include <string>
#include <vector>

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

// What a contest that goes on keeps of how it was made from its tables: each submission's
// run (by the number of its id; -1 for none), each problem's column and each team's place.
struct FeedContestKept {
  std::vector<int64_t> runOf;
  std::vector<int32_t> column;
  std::vector<int32_t> teamPlace;
};

// `name` is the feed's name for messages. Throws LoadError (status 2) for a feed without a
// contest object or without problems, and MemoryBudgetExceeded before the contest would
// take more than the budget has left. The tables' judgements are given back on the way,
// unless `kept` asks to keep them for a contest that goes on (feed_follower.h).
LoadedContest makeFeedContest(FeedTables& tables, const FeedReadSummary& summary,
                              const std::string& name, MemoryBudget& budget,
                              FeedContestKept* kept = nullptr);

// What the feed tells of the contest beside its board, taken anew: its own awards (their
// teams as places on the board, by the number of their ids) and how far it reaches.
void takeAwards(Contest& contest, const FeedTables& tables, const std::vector<int32_t>& teamPlace);
void takeProgress(Contest& contest, const FeedTables& tables, uint64_t unjudged);

#endif  // STANDINGS_INPUT_FEED_CONTEST_H_
