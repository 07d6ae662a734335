#include "input/feed_contest.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "input/feed_time.h"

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
    contest.problemLabels.push_back(tables.problems.records[shown[i]].label);
    contest.problemIds.push_back(tables.problems.ids.id(shown[i]));
  }
  contest.problemCount = static_cast<int32_t>(shown.size());
}

// The groups that are present, by the number of their ids; -1 for the others.
std::vector<int32_t> takeGroups(Contest& contest, FeedTables& tables) {
  std::vector<int32_t> place(tables.groups.records.size(), -1);
  for (uint32_t n = 0; n < tables.groups.records.size(); ++n) {
    if (!tables.groups.present(n)) continue;
    FeedGroup& group = tables.groups.records[n];
    place[n] = static_cast<int32_t>(contest.groups.size());
    contest.groups.push_back(TeamGroup{tables.groups.ids.id(n), group.name, group.hidden});
  }
  return place;
}

std::vector<int32_t> takeOrganizations(Contest& contest, FeedTables& tables) {
  std::vector<int32_t> place(tables.organizations.records.size(), -1);
  for (uint32_t n = 0; n < tables.organizations.records.size(); ++n) {
    if (!tables.organizations.present(n)) continue;
    FeedOrganization& organization = tables.organizations.records[n];
    place[n] = static_cast<int32_t>(contest.organizations.size());
    contest.organizations.push_back(Organization{tables.organizations.ids.id(n),
                                                 organization.name, organization.formalName,
                                                 organization.country});
  }
  return place;
}

// Whether a team is on the board: present, not hidden, and in the main board's group when the
// contest names one (`mainGroup`, a number of the groups' ids; kNone for none).
bool onTheBoard(const FeedTables& tables, uint32_t n, uint32_t mainGroup) {
  const FeedTeam& team = tables.teams.records[n];
  if (!tables.teams.present(n) || team.hidden) return false;
  return mainGroup == FeedIdTable::kNone ||
         std::find(team.groups.begin(), team.groups.end(), mainGroup) != team.groups.end();
}

// The teams on the board, by the number of their ids (-1 for the others), their organisations
// and groups as places in the contest's own lists.
std::vector<int32_t> takeTeams(Contest& contest, FeedTables& tables, MemoryBudget& budget,
                               uint32_t mainGroup, const std::vector<int32_t>& groupPlace,
                               const std::vector<int32_t>& organizationPlace) {
  uint64_t count = 0;
  for (uint32_t n = 0; n < tables.teams.records.size(); ++n) {
    if (onTheBoard(tables, n, mainGroup)) ++count;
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
  std::vector<int32_t> place(tables.teams.records.size(), -1);
  const bool described = !contest.groups.empty() || !contest.organizations.empty();
  for (uint32_t n = 0; n < tables.teams.records.size(); ++n) {
    if (!onTheBoard(tables, n, mainGroup)) continue;
    FeedTeam& team = tables.teams.records[n];
    place[n] = static_cast<int32_t>(contest.teams.size());
    contest.teams.push_back(
        Team{team.name, static_cast<int32_t>(n), tables.teams.ids.id(n)});
    if (!described) continue;
    contest.teamOrganization.push_back(
        team.organization < organizationPlace.size() ? organizationPlace[team.organization] : -1);
    std::vector<uint32_t> groups;
    for (const uint32_t group : team.groups) {
      if (group < groupPlace.size() && groupPlace[group] >= 0) {
        groups.push_back(static_cast<uint32_t>(groupPlace[group]));
      }
    }
    contest.teamGroups.push_back(std::move(groups));
  }
  return place;
}

}  // namespace

// The feed's own awards, their teams as places on the board (those off it left out).
void takeAwards(Contest& contest, const FeedTables& tables,
                const std::vector<int32_t>& teamPlace) {
  contest.awards.clear();
  for (uint32_t n = 0; n < tables.awards.records.size(); ++n) {
    if (!tables.awards.present(n)) continue;
    const FeedAward& award = tables.awards.records[n];
    ContestAward taken{tables.awards.ids.id(n), award.citation, {}};
    for (const uint32_t team : award.teams) {
      if (team < teamPlace.size() && teamPlace[team] >= 0) {
        taken.teams.push_back(static_cast<uint32_t>(teamPlace[team]));
      }
    }
    contest.awards.push_back(std::move(taken));
  }
}

// How far the feed reaches: its state, and its latest submission.
void takeProgress(Contest& contest, const FeedTables& tables, uint64_t unjudged) {
  ContestProgress& progress = contest.progress;
  progress = ContestProgress{};
  progress.known = true;
  progress.pending = unjudged;
  for (const Run& run : contest.runs) progress.reached = std::max(progress.reached, run.time);
  const FeedState& state = tables.state;
  if (!state.present) return;
  progress.finalized = !state.finalized.empty();
  progress.ended = !state.ended.empty() || progress.finalized;
  progress.thawed = !state.thawed.empty();
  const std::optional<int64_t> started = parseAbsoluteTime(state.started);
  progress.startedAt = started;
  if (state.frozen.empty()) return;
  const std::optional<int64_t> frozen = parseAbsoluteTime(state.frozen);
  if (started && frozen) {
    progress.frozenAt =
        static_cast<int32_t>(std::clamp<int64_t>(*frozen - *started, INT32_MIN, INT32_MAX));
  } else {
    progress.frozenAt = contest.freezeTime;
  }
}

LoadedContest makeFeedContest(FeedTables& tables, const FeedReadSummary& summary,
                              const std::string& name, MemoryBudget& budget,
                              FeedContestKept* kept) {
  if (!tables.contest.present) throw LoadError(LoadError::Kind::kNotAContest, name, "not a contest feed: no contest object");
  LoadedContest loaded;
  Contest& contest = loaded.contest;
  contest.format = ContestFormat::kFeed;
  contest.scoring = kFeedScoring;
  contest.reportsTests = false;
  const FeedContestInfo& info = tables.contest;
  LoadReport& report = loaded.report;
  contest.contestName = tables.contest.title;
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
  const std::vector<int32_t> groupPlace = takeGroups(contest, tables);
  const std::vector<int32_t> organizationPlace = takeOrganizations(contest, tables);
  const uint32_t mainGroup = info.mainGroup.empty()
                                 ? FeedIdTable::kNone
                                 : tables.groups.ids.find(feedId(info.mainGroup));
  const std::vector<int32_t> teamPlace =
      takeTeams(contest, tables, budget, mainGroup, groupPlace, organizationPlace);
  takeAwards(contest, tables, teamPlace);

  const auto& types = tables.judgementTypes;
  for (uint32_t n = 0; n < types.records.size(); ++n) {
    const bool present = types.present(n);
    contest.verdicts.push_back(Verdict{std::string(types.ids.id(n)),
                                       present && types.records[n].solved,
                                       present && types.records[n].penalty});
  }
  const uint32_t pending = static_cast<uint32_t>(contest.verdicts.size());

  budget.check(tables.submissions.records.size() * sizeof(uint32_t),
               "the verdicts of the submissions");
  tables.settleVerdicts();
  std::vector<uint32_t> verdictOf(tables.submissions.records.size());
  for (uint32_t n = 0; n < verdictOf.size(); ++n) verdictOf[n] = tables.verdictOf(n);
  // Neither the judgements nor the submissions' ids are needed any more, unless the tables
  // go on: their memory goes back before the runs take theirs.
  if (kept == nullptr) {
    tables.judgements = FeedCollectionTable<FeedJudgement>();
    tables.submissions.ids = FeedIdTable();
  }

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
  if (kept != nullptr) {
    kept->runOf.assign(submissions.records.size(), -1);
    kept->column = column;
    kept->teamPlace = teamPlace;
  }
  for (const uint64_t key : keys) {
    const uint32_t n = byArrival[static_cast<uint32_t>(key)];
    const FeedSubmission& submission = submissions.records[n];
    Run run;
    run.time = submission.time;
    run.userId = submission.team == FeedIdTable::kNone ? -1 : static_cast<int32_t>(submission.team);
    run.problem = submission.problem == FeedIdTable::kNone ? -1 : column[submission.problem];
    run.verdict = verdictOf[n] == FeedIdTable::kNone ? pending : verdictOf[n];
    if (run.verdict == pending) ++unjudged;
    if (kept != nullptr) kept->runOf[n] = static_cast<int64_t>(contest.runs.size());
    contest.runs.push_back(run);
  }
  // A submission without a judgement: its outcome is not known yet. A contest that goes on
  // has the verdict from the start, for the submissions to come.
  if (unjudged != 0 || kept != nullptr) contest.verdicts.push_back(Verdict{"", false, false, true});
  takeProgress(contest, tables, unjudged);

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
