// Keeps a contest up to date with a feed that is still coming (a contest server's stream, a
// pipe, a growing file): its events go into the tables as they arrive (feed_tables.h), and
// update() brings the contest in line with what changed since it was last called. A new
// submission is a run appended after the others, a new judgement changes a run's verdict; a
// change to what the board is made of (the problems, the teams, the judgement types...),
// or a submission that would go anywhere but last, makes the contest anew.
#ifndef STANDINGS_INPUT_FEED_FOLLOWER_H_
#define STANDINGS_INPUT_FEED_FOLLOWER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "input/feed_contest.h"
#include "input/feed_reader.h"
#include "input/feed_tables.h"
#include "input/load_result.h"
#include "input/memory_budget.h"

class FeedFollower {
 public:
  // What an update did to the contest, for the standings made from it.
  struct Update {
    bool remade = false;     // made anew: every run may have moved
    bool runsAdded = false;  // runs appended after those it had
    std::vector<uint32_t> changedRuns;  // runs whose verdict changed, by position
    bool told = false;       // its awards or how far it reaches changed
    bool any() const { return remade || runsAdded || !changedRuns.empty() || told; }
  };

  explicit FeedFollower(std::string name) : name_(std::move(name)) {}

  // The contest as the tables stand, to be updated from then on. Throws as makeFeedContest.
  LoadedContest start(FeedTables& tables, const FeedReadSummary& summary, MemoryBudget& budget);

  // Brings `contest` (made by start(), or by an update that made it anew) in line with the
  // tables. Throws as makeFeedContest when the contest is made anew and no longer is one;
  // MemoryBudgetExceeded before a run is added past the budget.
  Update update(FeedTables& tables, Contest& contest, const FeedReadSummary& summary,
                MemoryBudget& budget);

 private:
  bool remake(FeedTables& tables, Contest& contest, const FeedReadSummary& summary,
              MemoryBudget& budget);

  std::string name_;
  FeedContestKept kept_;
  uint32_t pendingVerdict_ = 0;  // the verdict of a run without a judgement
  uint64_t unjudged_ = 0;
};

#endif  // STANDINGS_INPUT_FEED_FOLLOWER_H_
