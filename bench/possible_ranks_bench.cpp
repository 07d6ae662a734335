// Times what the CSV and JSON exports work out beside the board, at contest scale: each team's
// best and worst possible final rank, and the awards the board has settled (the pending runs
// found, then the awards), on the board at the end of an event feed, as the exports make it.
// A frozen feed (the generator's --frozen) leaves every submission from the freeze on pending.
//
//   possible_ranks_bench FEED [REPETITIONS]      (default 7)
//
// Each figure is the best of its timings, the median in brackets, in milliseconds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "input/feed_loader.h"
#include "input/memory_budget.h"
#include "standings/awards.h"
#include "standings/rules.h"
#include "standings/settled_awards.h"
#include "standings/standings_engine.h"
#include "timing.h"

namespace {

void print(const char* what, std::vector<double> seconds) {
  const Timing t = summarise(std::move(seconds));
  std::printf("%s: %.1f ms (median %.1f)\n", what, t.best * 1e3, t.median * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FEED [REPETITIONS]\n", argv[0]);
    return 2;
  }
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::unique_ptr<LoadedContest> loaded;
  const std::vector<double> loads{secondsOf([&] {
    loaded = std::make_unique<LoadedContest>(
        loadFeed(argv[1], MemoryBudget(MemoryBudget::defaultLimit())));
  })};
  const Contest& contest = loaded->contest;

  StandingsEngine engine(contest, rulesFor(contest));
  std::vector<double> boards;
  boards.push_back(secondsOf([&] { engine.at(static_cast<int32_t>(contest.runs.size())); }));
  const Standings& standings = engine.standings();
  size_t pendingTeams = 0;
  for (const StandingsRow& row : standings.rows) {
    const Cell* cells = standings.cells.data() +
                        static_cast<size_t>(row.team) * static_cast<size_t>(contest.problemCount);
    for (int32_t p = 0; p < contest.problemCount; ++p) {
      if (cells[p].pending > 0) {
        ++pendingTeams;
        break;
      }
    }
  }
  std::printf("feed: %zu teams, %d problems, %zu runs, %zu teams with a pending cell\n",
              contest.teams.size(), contest.problemCount, contest.runs.size(), pendingTeams);
  print("load (loadFeed)", loads);
  print("the board at the end (first replay, runs indexed)", boards);

  const Medals medals;
  std::vector<double> ranks, pendings, awards, both;
  size_t open = 0;
  size_t settled = 0;
  for (int i = 0; i < repetitions; ++i) {
    std::vector<RankRange> possible;
    ranks.push_back(secondsOf([&] { possible = engine.possibleRanks(); }));
    open = static_cast<size_t>(std::count_if(possible.begin(), possible.end(),
                                             [](const RankRange& r) { return r.best != r.worst; }));
    PendingRuns pending;
    pendings.push_back(secondsOf([&] { pending = pendingRunsOf(engine.index(), standings); }));
    awards.push_back(secondsOf([&] {
      settled = settledAwards(contest, standings, possible, pending, engine.rules(), medals).size();
    }));
    both.push_back(secondsOf([&] {
      const std::vector<RankRange> again = engine.possibleRanks();
      const PendingRuns runs = pendingRunsOf(engine.index(), standings);
      settled = settledAwards(contest, standings, again, runs, engine.rules(), medals).size();
    }));
  }
  char what[160];
  std::snprintf(what, sizeof what, "possible ranks (%zu teams, %zu of them not settled)",
                standings.rows.size(), open);
  print(what, ranks);
  print("the pending runs found (pendingRunsOf)", pendings);
  std::snprintf(what, sizeof what, "the settled awards (%zu of them)", settled);
  print(what, awards);
  print("all three, as the CSV and JSON exports work them out", both);
  return 0;
}
