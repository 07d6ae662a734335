#include "input/feed_contest.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// What the budget counts for each thing the contest holds, the engine's tables derived from
// it included, as the run log's loader counts them: a team, its record while the list grows
// and is sorted, its places in the index and the replay; the three blocks of a team's
// cells; a cell of the standings; a problem's first solve and its place among the
// acceptances; a run, its copy while the list grows, its entry in the runs by user and the
// scratch of grouping them; and here also the key that orders it. The screen holds its
// longest line in a few copies on its way out.
constexpr uint64_t kTeamBytes = 3 * sizeof(Team) + 64;
constexpr uint64_t kCellBlocksBytes = 3 * 32;
constexpr uint64_t kCellBytes = kStandingsCellBytes;
constexpr uint64_t kProblemBytes = 32;
constexpr uint64_t kRunBytes = 2 * sizeof(Run) + 32 + sizeof(uint64_t) + sizeof(uint32_t);
constexpr uint64_t kLineCopies = 6;
constexpr uint64_t kCellColumns = 4;
constexpr uint64_t kLineExtra = 256;

// The contest API's penalty when the feed names none.
constexpr int32_t kDefaultPenaltyMinutes = 20;

std::string plural(uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void takeProblems(Contest& contest, FeedTables& tables, std::vector<int32_t>& column) {
  std::vector<uint32_t> shown;
  for (uint32_t n = 0; n < tables.problems.records.size(); ++n) {
    if (tables.problems.present(n)) shown.push_back(n);
  }
  // By ordinal, those without one last; otherwise in the order they were first named.
  std::stable_sort(shown.begin(), shown.end(), [&](uint32_t a, uint32_t b) {
    const FeedProblem& pa = tables.problems.records[a];
    const FeedProblem& pb = tables.problems.records[b];
    if (pa.hasOrdinal != pb.hasOrdinal) return pa.hasOrdinal;
    return pa.ordinal < pb.ordinal;
  });
  column.assign(tables.problems.records.size(), -1);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    column[shown[i]] = static_cast<int32_t>(i);
    contest.problemLabels.push_back(std::move(tables.problems.records[shown[i]].label));
    contest.problemIds.push_back(tables.problems.ids.id(shown[i]));
  }
  contest.problemCount = static_cast<int32_t>(shown.size());
}

void takeTeams(Contest& contest, FeedTables& tables, MemoryBudget& budget) {
  uint64_t count = 0;
  for (uint32_t n = 0; n < tables.teams.records.size(); ++n) {
    if (tables.teams.present(n) && !tables.teams.records[n].hidden) ++count;
  }
  const uint64_t perTeam =
      kTeamBytes + kCellBlocksBytes + kCellBytes * static_cast<uint64_t>(contest.problemCount);
  if (count != 0 && perTeam > budget.left() / count) budget.take(budget.left() + 1, "cells");
  budget.take(count * perTeam, "teams and their cells");
  const auto problems = static_cast<uint64_t>(contest.problemCount);
  budget.take(problems * kProblemBytes, "problems");
  size_t longestText = contest.contestName.size();
  for (uint32_t n = 0; n < tables.teams.records.size(); ++n) {
    if (tables.teams.present(n)) {
      longestText = std::max(longestText, tables.teams.records[n].name.size());
    }
  }
  budget.take(kLineCopies * (problems * kCellColumns + longestText + kLineExtra), "the screen");
  contest.teams.reserve(count);
  for (uint32_t n = 0; n < tables.teams.records.size(); ++n) {
    FeedTeam& team = tables.teams.records[n];
    if (!tables.teams.present(n) || team.hidden) continue;
    contest.teams.push_back(
        Team{std::move(team.name), static_cast<int32_t>(n), tables.teams.ids.id(n)});
  }
}

// The verdict of each submission: its last current judgement that has a type.
std::vector<uint32_t> judgedTypes(const FeedTables& tables, MemoryBudget& budget) {
  const std::size_t submissions = tables.submissions.records.size();
  budget.check(submissions * 2 * sizeof(uint32_t), "the verdicts of the submissions");
  std::vector<uint32_t> type(submissions, FeedIdTable::kNone);
  std::vector<uint32_t> order(submissions, 0);
  const auto& judgements = tables.judgements;
  for (uint32_t n = 0; n < judgements.records.size(); ++n) {
    const FeedJudgement& judgement = judgements.records[n];
    if (!judgements.present(n) || !judgement.current || judgement.type == FeedIdTable::kNone ||
        judgement.submission == FeedIdTable::kNone ||
        judgement.order < order[judgement.submission]) {
      continue;
    }
    type[judgement.submission] = judgement.type;
    order[judgement.submission] = judgement.order;
  }
  return type;
}

}  // namespace

LoadedContest makeFeedContest(FeedTables& tables, const FeedReadSummary& summary,
                              const std::string& name, MemoryBudget& budget) {
  if (!tables.contest.present) throw LoadError(LoadError::Kind::kNotAContest, name, "not a contest feed: no contest object");
  LoadedContest loaded;
  Contest& contest = loaded.contest;
  contest.format = ContestFormat::kFeed;
  contest.scoring = kFeedScoring;
  contest.reportsTests = false;
  const FeedContestInfo& info = tables.contest;
  LoadReport& report = loaded.report;
  contest.contestName = std::move(tables.contest.title);
  contest.contestDuration = info.duration.value_or(0);
  contest.scoring.penaltyPerRejection = info.penaltyMinutes.value_or(kDefaultPenaltyMinutes);
  if (!info.unusablePenaltyTime.empty()) {
    report.warnings.push_back("penalty_time " + info.unusablePenaltyTime + " is not usable; " +
                              std::to_string(kDefaultPenaltyMinutes) + " is used");
  }
  if (info.freezeDuration) {
    const int64_t freeze = int64_t{contest.contestDuration} - *info.freezeDuration;
    contest.freezeTime = static_cast<int32_t>(std::clamp<int64_t>(freeze, INT32_MIN, INT32_MAX));
  } else if (!info.unusableFreezeDuration.empty()) {
    report.warnings.push_back("scoreboard_freeze_duration " + info.unusableFreezeDuration +
                              " is not usable; the board has no freeze");
  }

  std::vector<int32_t> column;
  takeProblems(contest, tables, column);
  if (contest.problemCount == 0) throw LoadError(LoadError::Kind::kNotAContest, name, "not a contest feed: no problems");
  // Every minute shown and the chart's time axis are measured against the contest's length.
  if (!info.duration) {
    throw LoadError(
        LoadError::Kind::kNotAContest, name,
        info.unusableDuration.empty()
            ? std::string("not a contest feed: the contest has no duration")
            : "duration " + info.unusableDuration +
                  " is not usable: the contest's length must be a time from 0:00:00 on");
  }
  takeTeams(contest, tables, budget);

  const auto& types = tables.judgementTypes;
  for (uint32_t n = 0; n < types.records.size(); ++n) {
    const bool present = types.present(n);
    contest.verdicts.push_back(Verdict{std::string(types.ids.id(n)),
                                       present && types.records[n].solved,
                                       present && types.records[n].penalty});
  }
  const uint32_t pending = static_cast<uint32_t>(contest.verdicts.size());

  std::vector<uint32_t> verdictOf = judgedTypes(tables, budget);
  // Neither the judgements nor the submissions' ids are needed any more: their memory goes
  // back before the runs take theirs.
  tables.judgements = FeedCollectionTable<FeedJudgement>();
  tables.submissions.ids = FeedIdTable();

  // The runs in the order of their times, ties in the order the submissions first came.
  const auto& submissions = tables.submissions;
  std::vector<uint32_t> byArrival(tables.submissionsSet(), FeedIdTable::kNone);
  uint64_t runCount = 0;
  uint64_t untimed = 0;
  for (uint32_t n = 0; n < submissions.records.size(); ++n) {
    if (!submissions.present(n)) continue;
    if (!submissions.records[n].timeKnown) {
      ++untimed;
      continue;
    }
    byArrival[submissions.records[n].firstSeen - 1] = n;
    ++runCount;
  }
  if (runCount > budget.left() / kRunBytes) budget.take(budget.left() + 1, "runs");
  budget.take(runCount * kRunBytes, "runs");
  std::vector<uint64_t> keys;
  keys.reserve(runCount);
  for (uint32_t arrival = 0; arrival < byArrival.size(); ++arrival) {
    const uint32_t n = byArrival[arrival];
    if (n == FeedIdTable::kNone) continue;
    const uint64_t time = static_cast<uint64_t>(int64_t{submissions.records[n].time} - INT32_MIN);
    keys.push_back(time << 32 | arrival);
  }
  if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());

  uint64_t unjudged = 0;
  contest.runs.reserve(keys.size());
  for (const uint64_t key : keys) {
    const uint32_t n = byArrival[static_cast<uint32_t>(key)];
    const FeedSubmission& submission = submissions.records[n];
    Run run;
    run.time = submission.time;
    run.userId = submission.team == FeedIdTable::kNone ? -1 : static_cast<int32_t>(submission.team);
    run.problem = submission.problem == FeedIdTable::kNone ? -1 : column[submission.problem];
    run.verdict = verdictOf[n] == FeedIdTable::kNone ? pending : verdictOf[n];
    if (run.verdict == pending) ++unjudged;
    contest.runs.push_back(run);
  }
  // A submission without a judgement: its outcome is not known yet.
  if (unjudged != 0) contest.verdicts.push_back(Verdict{"", false, false, true});

  if (summary.readFailed) {
    report.complete = false;
    report.stopLine = summary.lines + 1;
  }
  if (summary.brokenLines == 1) {
    report.warnings.push_back("1 line could not be read (line " +
                              std::to_string(summary.firstBroken) + ")");
  } else if (summary.brokenLines > 1) {
    report.warnings.push_back(std::to_string(summary.brokenLines) +
                              " lines could not be read (first: line " +
                              std::to_string(summary.firstBroken) + ")");
  }
  if (untimed != 0) {
    report.warnings.push_back(plural(untimed, "submission has", "submissions have") +
                              " no contest time and " + (untimed == 1 ? "is" : "are") +
                              " left out");
  }
  if (unjudged != 0) {
    report.warnings.push_back(plural(unjudged, "submission has", "submissions have") +
                              " no judgement");
  }
  return loaded;
}
