#include "standings/standings_engine.h"

#include <algorithm>
#include <limits>

#include "support/prefetch.h"

namespace {

// Past this many runs between the cursor of the standings made last and the new one, every
// team is replayed: scoring team by team costs a cache miss or two per team touched, a
// replay of all of them a pass over the runs in order.
constexpr uint32_t kFewestForReplay = 256;
constexpr uint32_t kReplayShare = 64;

}  // namespace

StandingsEngine::StandingsEngine(const Contest& contest, Rules rules)
    : contest_(contest), rules_(std::move(rules)) {
  const size_t teams = contest.teams.size();
  order_.resize(teams);
  for (size_t i = 0; i < teams; ++i) order_[i] = static_cast<uint32_t>(i);
  totals_.assign(teams, TeamTotals{});
  lastSubmission_.assign(teams, -1);
  lastSuccess_.assign(teams, -1);
  pending_.assign(teams, 0);
  standings_.problemCount = contest.problemCount;
  standings_.cells.assign(teams * static_cast<size_t>(std::max(contest.problemCount, 0)), Cell{});
}

const ContestIndex& StandingsEngine::index() {
  makeIndex();
  return *index_;
}

void StandingsEngine::makeIndex() {
  if (index_) return;
  index_ = std::make_unique<ContestIndex>(contest_, rules_);
  firstSolves_ = std::make_unique<FirstSolveIndex>(*index_);
  const size_t groups = index_->groupCount();
  owner_.resize(groups);
  // Before any board, the first of a group's teams in the file holds its runs; a board made
  // since (the board as loaded) says otherwise for a shared id (takeOwners).
  for (size_t g = 0; g < groups; ++g) owner_[g] = *index_->teamsBegin(g);
  stale_.assign(groups, 0);
  visitStamp_.assign(groups, 0);
}

uint32_t StandingsEngine::lastCursor() const {
  return static_cast<uint32_t>(
      std::min(contest_.runs.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max())));
}

void StandingsEngine::setBoardTeams(std::vector<uint8_t> onBoard) { onBoard_ = std::move(onBoard); }

const Standings& StandingsEngine::loaded() {
  std::fill(standings_.cells.begin(), standings_.cells.end(), Cell{});
  std::fill(totals_.begin(), totals_.end(), TeamTotals{});
  std::fill(lastSubmission_.begin(), lastSubmission_.end(), -1);
  std::fill(lastSuccess_.begin(), lastSuccess_.end(), -1);
  std::fill(pending_.begin(), pending_.end(), 0);
  // Without teams nothing is ever solved; a damaged file can list millions of problems.
  standings_.firstSolves.assign(
      contest_.teams.empty() ? 0 : static_cast<size_t>(std::max(contest_.problemCount, 0)),
      FirstSolve{});
  standings_.cursor = 0;
  standings_.lastSubmit = CountedRun{};
  standings_.lastSuccess = CountedRun{};
  standings_.shownMinute = 0;
  // Empty cells are the state of no run applied, whichever team holds a shared id's runs.
  scoredTo_ = 0;
  sortAndRank();
  return standings_;
}

const Standings& StandingsEngine::at(int32_t cursor) {
  const uint32_t applied = std::min(static_cast<uint32_t>(std::max(cursor, 0)), lastCursor());
  standings_.cursor = static_cast<int32_t>(applied);
  makeIndex();
  takeOwners();
  const auto lo = static_cast<uint32_t>(std::min<int64_t>(scoredTo_, applied));
  const auto hi = static_cast<uint32_t>(std::max<int64_t>(scoredTo_, applied));
  if (scoredTo_ < 0 || hi - lo > kFewestForReplay + index_->indexedRuns() / kReplayShare) {
    replayAll(applied);
  } else {
    ++visits_;
    auto visit = [&](int32_t group) {
      if (group < 0 || visitStamp_[static_cast<size_t>(group)] == visits_) return;
      visitStamp_[static_cast<size_t>(group)] = visits_;
      rescoreGroup(static_cast<size_t>(group), applied);
    };
    const uint32_t indexed = std::min(hi, index_->indexedRuns());
    for (uint32_t r = lo; r < indexed; ++r) visit(index_->groupOfRun(contest_.runs[r]));
    for (const uint32_t group : staleGroups_) visit(static_cast<int32_t>(group));
  }
  for (const uint32_t group : staleGroups_) stale_[group] = 0;
  staleGroups_.clear();
  scoredTo_ = applied;

  findLastCounted();
  if (!contest_.teams.empty()) {
    firstSolves_->at(
        applied, [this](uint32_t group) { return owner_[group]; }, standings_.firstSolves);
  }
  const int32_t lastTime =
      standings_.lastSubmit.present ? contest_.runs[standings_.lastSubmit.run].time : 0;
  standings_.shownMinute =
      applied == contest_.runs.size() ? lengthMinutes(contest_) : runMinute(lastTime);
  sortAndRank();
  return standings_;
}

// Before the index is made there is nothing to change: it is made from the contest as it
// then stands.
void StandingsEngine::runsAdded() {
  if (!index_) return;
  const uint32_t from = index_->indexedRuns();
  index_->addRuns();
  firstSolves_->runsAdded(from);
}

void StandingsEngine::runChanged(uint32_t position) {
  if (!index_) return;
  const int32_t group = index_->runChanged(position);
  if (group < 0) return;
  firstSolves_->runChanged(position, static_cast<uint32_t>(group));
  if (position < scoredTo_ && stale_[static_cast<size_t>(group)] == 0) {
    stale_[static_cast<size_t>(group)] = 1;
    staleGroups_.push_back(static_cast<uint32_t>(group));
  }
}

// A shared id's runs go to whichever of its teams stands first on the board made last; when
// that is another team than before, the one before gives them all up.
void StandingsEngine::takeOwners() {
  const std::vector<uint32_t>& shared = index_->sharedGroups();
  if (shared.empty()) return;
  std::vector<uint32_t> place(order_.size());
  for (size_t i = 0; i < order_.size(); ++i) place[order_[i]] = static_cast<uint32_t>(i);
  for (const uint32_t group : shared) {
    const uint32_t* first =
        std::min_element(index_->teamsBegin(group), index_->teamsEnd(group),
                         [&place](uint32_t a, uint32_t b) { return place[a] < place[b]; });
    if (*first == owner_[group]) continue;
    clearTeam(owner_[group]);
    owner_[group] = *first;
    if (stale_[group] == 0) {
      stale_[group] = 1;
      staleGroups_.push_back(group);
    }
  }
}

void StandingsEngine::clearTeam(uint32_t team) {
  const auto problems = static_cast<size_t>(std::max(contest_.problemCount, 0));
  Cell* cells = standings_.cells.data() + team * problems;
  std::fill(cells, cells + problems, Cell{});
  totals_[team] = TeamTotals{};
  lastSubmission_[team] = -1;
  lastSuccess_[team] = -1;
  pending_[team] = 0;
}

void StandingsEngine::rescoreGroup(size_t group, uint32_t applied) {
  const uint32_t team = owner_[group];
  const auto problems = static_cast<size_t>(std::max(contest_.problemCount, 0));
  const ContestIndex::ScoredRuns& runs = index_->runsOf(group);
  const TeamReplay replay = replayTeam(standings_.cells.data() + team * problems, problems,
                                       runs.data(), runs.data() + runs.size(), applied, rules_);
  totals_[team] = replay.score.totals();
  lastSubmission_[team] = replay.lastSubmission;
  lastSuccess_[team] = replay.lastSuccess;
  pending_[team] = replay.pending ? 1 : 0;
}

std::vector<RankRange> StandingsEngine::possibleRanks() {
  const BulkVector<StandingsRow>& rows = standings_.rows;
  std::vector<TeamTotals> now(rows.size());
  std::vector<TeamTotals> best(rows.size());
  const auto problems = static_cast<size_t>(std::max(contest_.problemCount, 0));
  std::vector<Cell> scratch(problems);
  for (size_t i = 0; i < rows.size(); ++i) {
    const uint32_t team = rows[i].team;
    now[i] = best[i] = totals_[team];
    if (pending_[team] == 0 || !index_) continue;
    const size_t group = index_->groupOfTeam(team);
    if (owner_[group] != team) continue;
    const ContestIndex::ScoredRuns& runs = index_->runsOf(group);
    best[i] = bestCaseScore(scratch.data(), problems, runs.data(), runs.data() + runs.size(),
                            static_cast<uint32_t>(standings_.cursor), rules_)
                  .totals();
  }
  return ::possibleRanks(now, best, rules_);
}

// Each team is reset, replayed and totalled in one visit, while its cells are in the cache;
// the teams of the groups to come lie anywhere in memory, so each group's runs are asked for
// some groups ahead, then its team's cells nearer. Teams without runs stay as they are:
// empty.
void StandingsEngine::replayAll(uint32_t applied) {
  const size_t groups = index_->groupCount();
  const auto problems = static_cast<size_t>(std::max(contest_.problemCount, 0));
  constexpr size_t kRunsAhead = 8;
  constexpr size_t kCellsAhead = 4;
  for (size_t g = 0; g < groups; ++g) {
    if (g + kRunsAhead < groups) prefetch(index_->runsOf(g + kRunsAhead).data());
    if (g + kCellsAhead < groups) {
      prefetchTwoLines(standings_.cells.data() + owner_[g + kCellsAhead] * problems);
    }
    rescoreGroup(g, applied);
  }
}

void StandingsEngine::findLastCounted() {
  int64_t submission = -1;
  int64_t success = -1;
  uint32_t submitter = 0;
  uint32_t successor = 0;
  for (size_t team = 0; team < lastSubmission_.size(); ++team) {
    if (lastSubmission_[team] > submission) {
      submission = lastSubmission_[team];
      submitter = static_cast<uint32_t>(team);
    }
    if (lastSuccess_[team] > success) {
      success = lastSuccess_[team];
      successor = static_cast<uint32_t>(team);
    }
  }
  standings_.lastSubmit = CountedRun{};
  standings_.lastSuccess = CountedRun{};
  if (submission >= 0) standings_.lastSubmit = {true, static_cast<uint32_t>(submission), submitter};
  if (success >= 0) standings_.lastSuccess = {true, static_cast<uint32_t>(success), successor};
}

void StandingsEngine::sortAndRank() {
  sortTeams(order_, contest_.teams, totals_, rules_);
  rankRows(
      order_, rules_, [this](uint32_t team) { return totals_[team]; }, standings_.rows,
      onBoard_.empty() ? nullptr : &onBoard_);
}
