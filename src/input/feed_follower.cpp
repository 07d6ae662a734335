#include "input/feed_follower.h"

#include <algorithm>

namespace {

// What a run costs the budget as a contest grows: the run, its place in the contest's index
// of runs by team, and its submission's place.
constexpr uint64_t kRunBytes = sizeof(Run) + 16 + sizeof(int64_t);

}  // namespace

LoadedContest FeedFollower::start(FeedTables& tables, const FeedReadSummary& summary,
                                  MemoryBudget& budget) {
  tables.takeChanges();
  LoadedContest loaded = makeFeedContest(tables, summary, name_, budget, &kept_);
  // The verdict of a run without a judgement comes last, after the judgement types.
  pendingVerdict_ = static_cast<uint32_t>(loaded.contest.verdicts.size() - 1);
  unjudged_ = loaded.contest.progress.pending;
  return loaded;
}

bool FeedFollower::remake(FeedTables& tables, Contest& contest, const FeedReadSummary& summary,
                          MemoryBudget& budget) {
  contest = start(tables, summary, budget).contest;
  return true;
}

FeedFollower::Update FeedFollower::update(FeedTables& tables, Contest& contest,
                                          const FeedReadSummary& summary, MemoryBudget& budget) {
  Update update;
  FeedTables::Changes changes = tables.takeChanges();
  if (changes.structure) {
    update.remade = remake(tables, contest, summary, budget);
    return update;
  }
  // The new submissions in the order they came, after the changed ones: a run is appended
  // only where it goes last.
  std::vector<uint32_t> added;
  for (const uint32_t n : changes.submissions) {
    const FeedSubmission& submission = tables.submissions.records[n];
    const int64_t run = n < kept_.runOf.size() ? kept_.runOf[n] : -1;
    if (run < 0) {
      if (tables.submissions.present(n) && submission.timeKnown) added.push_back(n);
      continue;
    }
    Run& existing = contest.runs[static_cast<size_t>(run)];
    const int32_t problem = submission.problem == FeedIdTable::kNone
                                ? -1
                                : kept_.column[submission.problem];
    const int32_t team =
        submission.team == FeedIdTable::kNone ? -1 : static_cast<int32_t>(submission.team);
    // Gone, or moved to another time, team or problem: its place among the runs is lost.
    if (!tables.submissions.present(n) || !submission.timeKnown ||
        submission.time != existing.time || team != existing.userId ||
        problem != existing.problem) {
      update.remade = remake(tables, contest, summary, budget);
      return update;
    }
    const uint32_t type = tables.verdictOf(n);
    const uint32_t verdict = type == FeedIdTable::kNone ? pendingVerdict_ : type;
    if (verdict == existing.verdict) continue;
    if (existing.verdict == pendingVerdict_) --unjudged_;
    if (verdict == pendingVerdict_) ++unjudged_;
    existing.verdict = verdict;
    update.changedRuns.push_back(static_cast<uint32_t>(run));
  }
  std::sort(added.begin(), added.end(), [&tables](uint32_t a, uint32_t b) {
    return tables.submissions.records[a].firstSeen < tables.submissions.records[b].firstSeen;
  });
  for (const uint32_t n : added) {
    const FeedSubmission& submission = tables.submissions.records[n];
    if (!contest.runs.empty() && submission.time < contest.runs.back().time) {
      update.remade = remake(tables, contest, summary, budget);
      return update;
    }
  }
  budget.take(added.size() * kRunBytes, "runs");
  for (const uint32_t n : added) {
    const FeedSubmission& submission = tables.submissions.records[n];
    Run run;
    run.time = submission.time;
    run.userId =
        submission.team == FeedIdTable::kNone ? -1 : static_cast<int32_t>(submission.team);
    run.problem =
        submission.problem == FeedIdTable::kNone ? -1 : kept_.column[submission.problem];
    const uint32_t type = tables.verdictOf(n);
    run.verdict = type == FeedIdTable::kNone ? pendingVerdict_ : type;
    if (run.verdict == pendingVerdict_) ++unjudged_;
    if (n >= kept_.runOf.size()) kept_.runOf.resize(std::max<size_t>(n + 1, 2 * kept_.runOf.size()), -1);
    kept_.runOf[n] = static_cast<int64_t>(contest.runs.size());
    contest.runs.push_back(run);
  }
  update.runsAdded = !added.empty();
  if (changes.told || update.runsAdded || !update.changedRuns.empty()) {
    takeProgress(contest, tables, unjudged_);
    if (changes.told) takeAwards(contest, tables, kept_.teamPlace);
    update.told = true;
  }
  return update;
}
