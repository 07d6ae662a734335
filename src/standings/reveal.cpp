/*
 * Steps through a board's hidden results one pending cell at a time, always at the lowest row that
 * still has one. Construction replays the runs before the freeze into cells. It then gathers each
 * team's hidden runs into pending cells, sorts the board and names the first solves already
 * settled. forward() reveals a cell, either from the given final results or by replaying its
 * hidden runs, and lets the team climb. It also pushes a Done holding everything back() needs to
 * restore the step exactly. Awards go to named_ together with the step that named them, so
 * stepping back truncates them, and standings() rebuilds the rows only when a step has made them
 * stale.
 */
#include "standings/reveal.h"

#include <algorithm>
#include <limits>

#include "support/prefetch.h"

namespace {

// Saturates rather than wraps, for sums such as a cell's pending count or a minute scaled to
// seconds that can exceed 32 bits.
int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Caps counts such as the number of steps done, so the int32 fields of the board never wrap.
int32_t clampedCount(size_t count) {
  return static_cast<int32_t>(std::min(count, static_cast<size_t>(INT32_MAX)));
}

}  // namespace

// Delegates with the two trailing option fields left empty and false.
Reveal::Reveal(const Contest& contest, Rules rules, int32_t freezeTime, Medals medals,
               std::optional<FinalCells> results)
    : Reveal(contest, std::move(rules),
             RevealOptions{freezeTime, medals, std::move(results), {}, false}) {}

// The rules are moved into the index, so every later use reads them through index_->rules().
Reveal::Reveal(const Contest& contest, Rules rules, RevealOptions options)
    : contest_(contest),
      index_(std::make_unique<ContestIndex>(contest, std::move(rules))),
      freezeTime_(options.freezeTime),
      medals_(options.medals),
      problems_(static_cast<size_t>(std::max(contest.problemCount, 0))),
      groupWinners_(options.groupWinners),
      results_(std::move(options.results)) {
  // Must come first: findMismatch and the loops below read order_, the frozen cells and the
  // pending ranges that it fills.
  makeFrozenBoard(options.onBoard);
  mismatch_ = findMismatch();

  // What the awards keep.
  unrevealed_.resize(problems_);
  // A team's pending cells are the indexes from pendingEnd_ minus pendingLeft_ up to pendingEnd_.
  // Here that range is all of them, since nothing has been revealed yet.
  for (uint32_t team = 0; team < pendingEnd_.size(); ++team) {
    for (uint32_t p = pendingEnd_[team] - pendingLeft_[team]; p < pendingEnd_[team]; ++p) {
      // Keyed by the cell's first hidden run (time, run) and then the pending index; forward() and
      // back() erase and insert the very same key.
      unrevealed_[static_cast<size_t>(pendingProblem_[p])].insert({firstHidden(p), p});
    }
  }
  // -1 means not named yet. Otherwise the entry is the number of steps done when it was named,
  // which back() compares with its step.
  firstNamedAt_.assign(problems_, -1);
  groupNamedAt_.assign(contest.groups.size(), -1);
  groupTeams_.resize(contest.groups.size());
  // Only the groups that award winners are filled, each with its teams in frozen board order. A
  // team in several groups appears in each of them.
  if (groupWinners_) {
    std::vector<uint8_t> awarding(contest.groups.size(), 0);
    for (const uint32_t group : awardingGroups(contest)) awarding[group] = 1;
    for (const uint32_t team : order_) {
      for (const uint32_t group : contest.groupsOf(team)) {
        if (group < awarding.size() && awarding[group] != 0) groupTeams_[group].push_back(team);
      }
    }
  }
  // Firsts settled on the frozen board are moved to knownFirsts_, so named_ holds only awards
  // named by steps. Their firstNamedAt_ is 0, which back() never clears because its step is at
  // least 1.
  for (size_t p = 0; p < problems_; ++p) {
    nameFirstSolve(static_cast<int32_t>(p));
    knownFirsts_.insert(knownFirsts_.end(), named_.begin(), named_.end());
    named_.clear();
  }
  // With nothing to reveal, the frozen board is the end: it names every award.
  if (stepCount() == 0) {
    // With everything set, the medals run from finalFrom() to the last row.
    Done none{};
    none.finalFromBefore = static_cast<uint32_t>(order_.size());
    nameAwards(none, true);
  }
}

// The frozen board: the runs before the freeze, in run order, on the board's teams. The
// hidden ones are put aside, and counted by team.
void Reveal::makeFrozenBoard(const std::vector<uint8_t>& onBoard) {
  const Contest& contest = contest_;
  const size_t teams = contest.teams.size();
  const Rules& rules = index_->rules();
  standings_.problemCount = static_cast<int32_t>(problems_);
  firstSolves_.assign(problems_, FirstSolve{});
  standings_.cells.assign(teams * problems_, Cell{});
  scores_.assign(teams, TeamScore{});
  // The board as loaded, every team at nothing: by name. A group's runs go to its team that
  // stands first there.
  order_.resize(teams);
  for (size_t i = 0; i < teams; ++i) order_[i] = static_cast<uint32_t>(i);
  // All totals are zero, so this sort orders the teams by name alone.
  sortTeams(order_, contest.teams, BulkVector<TeamTotals>(teams), rules);
  std::vector<uint32_t> place(teams);
  for (size_t i = 0; i < teams; ++i) place[order_[i]] = static_cast<uint32_t>(i);
  // A group's runs go to its team that comes first by name. That owner may be off the board, in
  // which case teamOf drops its runs.
  std::vector<int32_t> owner(index_->groupCount());
  for (size_t g = 0; g < owner.size(); ++g) {
    owner[g] = static_cast<int32_t>(
        *std::min_element(index_->teamsBegin(g), index_->teamsEnd(g),
                          [&place](uint32_t a, uint32_t b) { return place[a] < place[b]; }));
  }
  // An empty onBoard admits every team; the filtering comes after the owners are chosen.
  if (!onBoard.empty()) {
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [&onBoard](uint32_t team) { return onBoard[team] == 0; }),
                 order_.end());
  }
  // -1 for a run whose user belongs to no group, or whose owner is off the board.
  auto teamOf = [&](const Run& run) {
    const int32_t group = index_->groupOf(run.userId);
    if (group < 0) return -1;
    const int32_t team = owner[static_cast<size_t>(group)];
    return onBoard.empty() || onBoard[static_cast<size_t>(team)] != 0 ? team : -1;
  };

  BulkVector<uint32_t> hidden;
  BulkVector<uint32_t> teamStart(teams + 1, 0);
  // Run indexes must fit in 32 bits, since they fill the low half of the sort keys below.
  const size_t runCount = std::min(contest.runs.size(), static_cast<size_t>(INT32_MAX));
  // The runs name teams in no order that tells the processor where the next cell lies: each
  // one's cell is asked for some runs ahead.
  constexpr size_t kRunsAhead = 8;
  for (size_t r = 0; r < runCount; ++r) {
    if (r + kRunsAhead < runCount) {
      const Run& ahead = contest.runs[r + kRunsAhead];
      const int32_t team = teamOf(ahead);
      if (team >= 0 && ahead.problem >= 0 && static_cast<size_t>(ahead.problem) < problems_) {
        prefetch(standings_.cells.data() + static_cast<size_t>(team) * problems_ +
                 static_cast<size_t>(ahead.problem));
      }
    }
    const Run& run = contest.runs[r];
    if (run.problem < 0 || static_cast<size_t>(run.problem) >= problems_) continue;
    const int32_t team = teamOf(run);
    if (team < 0) continue;
    // Any run at or after the freeze is hidden, and so is a pending run from before it.
    // teamStart[team + 1] counts them, ready for a prefix sum.
    if (run.time >= freezeTime_ || rules.classOf(run) == VerdictClass::kPending) {
      hidden.push_back(static_cast<uint32_t>(r));
      ++teamStart[static_cast<size_t>(team) + 1];
    } else if (solves(run, cellOf(static_cast<uint32_t>(team), run.problem))) {
      keepFirst(firstSolves_[static_cast<size_t>(run.problem)], static_cast<uint32_t>(team),
                run.time, static_cast<uint32_t>(r));
    }
  }
  for (size_t t = 0; t < teams; ++t) {
    scores_[t] = scoreCells(standings_.cells.data() + t * problems_, problems_, rules);
  }
  hiddenRuns_ = hidden.size();

  // The hidden runs by team, then within a team by problem and run: each cell's runs
  // together, in run order. A sort by counting, then small sorts; a key is the problem above
  // the run.
  for (size_t t = 0; t < teams; ++t) teamStart[t + 1] += teamStart[t];
  // Example: problem 2, run 7 gives 2·2³² + 7, so sorting a team's keys groups its cells by
  // problem and keeps run order within each cell.
  BulkVector<uint64_t> byTeam(hidden.size());
  {
    // Each team's next free slot in byTeam, starting from its prefix-sum offset.
    BulkVector<uint32_t> next(teamStart.begin(), teamStart.end() - 1);
    for (const uint32_t r : hidden) {
      const Run& run = contest.runs[r];
      // Never -1 here: every run in hidden passed teamOf above.
      const auto team = static_cast<size_t>(teamOf(run));
      byTeam[next[team]++] = uint64_t{static_cast<uint32_t>(run.problem)} << 32 | r;
    }
  }
  // The run list is no longer needed once byTeam holds it, so its memory is released.
  hidden.clear();
  hidden.shrink_to_fit();

  // The pending cells: not solved at the freeze, with hidden runs.
  pendingEnd_.assign(teams, 0);
  pendingLeft_.assign(teams, 0);
  hiddenRunList_.reserve(byTeam.size());
  for (size_t team = 0; team < teams; ++team) {
    const auto begin = byTeam.begin() + teamStart[team];
    const auto end = byTeam.begin() + teamStart[team + 1];
    // Sorting only this team's slice keeps each sort small.
    std::sort(begin, end);
    for (auto i = begin; i != end;) {
      const auto problem = static_cast<int32_t>(*i >> 32);
      auto j = i;
      while (j != end && static_cast<int32_t>(*j >> 32) == problem) ++j;
      Cell& cell = cellOf(static_cast<uint32_t>(team), problem);
      // A cell already solved at the freeze takes no pending step; its hidden runs are ignored.
      if (cell.solved == 0) {
        // pendingProblem_, hiddenStart_ and frozenCell_ are parallel arrays indexed by the pending
        // cell's number.
        pendingProblem_.push_back(problem);
        hiddenStart_.push_back(static_cast<uint32_t>(hiddenRunList_.size()));
        for (auto k = i; k != j; ++k) {
          const auto r = static_cast<uint32_t>(*k);
          hiddenRunList_.push_back(r);
          // Counts only the runs that truly have no verdict, as opposed to those merely hidden by
          // the freeze.
          if (rules.classOf(contest.runs[r]) == VerdictClass::kPending) ++unjudged_;
        }
        // Every hidden run is pending to the audience, whatever its verdict.
        cell.pending = clampToInt32(std::max<int64_t>(cell.pending, cell.rejectCount) + (j - i));
        // The cell as the audience sees it at the freeze; back() restores it and lastStep() shows
        // it as the before state.
        frozenCell_.push_back(cell);
        ++pendingLeft_[team];
        // One past the team's last pending cell. A team with none keeps 0 and 0, so its range is
        // empty.
        pendingEnd_[team] = static_cast<uint32_t>(pendingProblem_.size());
      }
      i = j;
    }
  }
  // A sentinel, so hiddenStart_[p + 1] ends cell p's runs even for the last cell.
  hiddenStart_.push_back(static_cast<uint32_t>(hiddenRunList_.size()));
  done_.reserve(stepCount());

  BulkVector<TeamTotals> totals(teams);
  for (size_t t = 0; t < teams; ++t) totals[t] = totalsOf(static_cast<uint32_t>(t));
  sortTeams(order_, contest.teams, totals, rules);
  // The scan starts at the bottom row.
  findLowestPending(static_cast<ptrdiff_t>(order_.size()) - 1);
}

// Updates the cell in every case, but reports a solve only when applyRun returns true for an
// acceptance.
bool Reveal::solves(const Run& run, Cell& cell) const {
  const Rules& rules = index_->rules();
  const RunEffect effect = effectOf(rules.classOf(run));
  return applyRun(cell, effect, rules.acceptanceMinute(run.time)) &&
         effect == RunEffect::kAcceptance;
}

Cell& Reveal::cellOf(uint32_t team, int32_t problem) {
  return standings_.cells[static_cast<size_t>(team) * problems_ + static_cast<size_t>(problem)];
}

TeamTotals Reveal::totalsOf(uint32_t team) const { return scores_[team].totals(); }

// The cell's first hidden run in run order, which is not necessarily the earliest in time.
std::pair<int32_t, uint32_t> Reveal::firstHidden(uint32_t pending) const {
  const uint32_t run = hiddenRunList_[hiddenStart_[pending]];
  return {contest_.runs[run].time, run};
}

// Every remaining pending cell is solved at its first hidden run's minute, after its frozen
// rejections; the team's score itself is left untouched.
TeamTotals Reveal::bestTotalsOf(uint32_t team) const {
  TeamScore score = scores_[team];
  for (uint32_t p = pendingEnd_[team] - pendingLeft_[team]; p < pendingEnd_[team]; ++p) {
    Cell cell;
    setOutcome(cell, CellOutcome{true, index_->rules().acceptanceMinute(firstHidden(p).first),
                                 frozenCell_[p].rejectCount});
    addSolved(score, cell, index_->rules());
  }
  return score.totals();
}

// Walks up from `from` to the first row whose team has a pending cell left; the result is -1 when
// none has.
void Reveal::findLowestPending(ptrdiff_t from) {
  lowest_ = std::min(from, static_cast<ptrdiff_t>(order_.size()) - 1);
  while (lowest_ >= 0 && pendingLeft_[order_[static_cast<size_t>(lowest_)]] == 0) --lowest_;
}

// Moves one team and shifts the rows between by one, which undoes the rotation made by climb.
void Reveal::moveTeam(size_t from, size_t to) {
  const auto begin = order_.begin();
  if (to < from) {
    std::rotate(begin + static_cast<ptrdiff_t>(to), begin + static_cast<ptrdiff_t>(from),
                begin + static_cast<ptrdiff_t>(from) + 1);
  } else if (to > from) {
    std::rotate(begin + static_cast<ptrdiff_t>(from), begin + static_cast<ptrdiff_t>(from) + 1,
                begin + static_cast<ptrdiff_t>(to) + 1);
  }
}

// A competition rank: the first row of the tie, plus one. Example: if rows 3 to 5 tie, row 5 gets
// rank 4.
int32_t Reveal::rankAt(size_t row) const {
  const TeamTotals totals = totalsOf(order_[row]);
  while (row > 0 && sameRank(totalsOf(order_[row - 1]), totals, index_->rules())) --row;
  return clampedCount(row + 1);
}

// The rows tied with the lowest pending team are not final yet. Example: in A, B, C, P, T with P
// and T tied, T has rank 4. If P climbs to the top, T's rank becomes 5.
size_t Reveal::finalFrom() const {
  if (lowest_ < 0) return 0;
  const TeamTotals pending = totalsOf(order_[static_cast<size_t>(lowest_)]);
  size_t row = static_cast<size_t>(lowest_) + 1;
  while (row < order_.size() && sameRank(totalsOf(order_[row]), pending, index_->rules())) ++row;
  return row;
}

bool Reveal::forward() {
  if (lowest_ < 0) return false;
  const auto row = static_cast<size_t>(lowest_);
  const uint32_t team = order_[row];
  // The team's remaining cells go by problem order, so this is the first one left.
  const uint32_t pending = pendingEnd_[team] - pendingLeft_[team];
  const int32_t problem = pendingProblem_[pending];
  Cell& cell = cellOf(team, problem);
  // Records the state before the step; rowTo and rankTo are filled in after the climb.
  Done done{team,
            pending,
            static_cast<uint32_t>(row),
            0,
            rankAt(row),
            0,
            static_cast<uint32_t>(finalFrom()),
            scores_[team],
            firstSolves_[static_cast<size_t>(problem)],
            static_cast<uint32_t>(named_.size())};

  const std::pair<int32_t, uint32_t> first = firstHidden(pending);
  cell.pending = 0;
  // Given final results replace the hidden runs entirely. Without them, the hidden runs are
  // applied to the frozen cell in run order.
  if (results_) {
    const FinalCell& result = results_->at(team, static_cast<size_t>(problem));
    setOutcome(cell, CellOutcome{result.solved, result.acceptMinute, result.rejections()});
    if (cell.solved != 0) {
      // Known to the minute only, a solve stands no earlier than the cell's first hidden
      // run: a first solve named before it is never taken back.
      const int32_t time =
          result.solveTime >= 0
              ? result.solveTime
              : std::max(clampToInt32(int64_t{result.acceptMinute} * 60), first.first);
      keepFirst(firstSolves_[static_cast<size_t>(problem)], team, time, first.second);
    }
  } else {
    for (uint32_t i = hiddenStart_[pending]; i < hiddenStart_[pending + 1]; ++i) {
      const Run& run = contest_.runs[hiddenRunList_[i]];
      if (solves(run, cell)) {
        keepFirst(firstSolves_[static_cast<size_t>(problem)], team, run.time, hiddenRunList_[i]);
      }
    }
  }
  --pendingLeft_[team];
  // Must match the key inserted in the constructor or in back().
  unrevealed_[static_cast<size_t>(problem)].erase({first, pending});

  // A solve only moves a team up.
  size_t to = row;
  // Climb finds, by bisection among the rows above, the row the team now belongs at.
  if (cell.solved != 0) {
    addSolved(scores_[team], cell, index_->rules());
    to = climb(order_, row, totalsOf(team), contest_.teams, index_->rules(),
               [this](uint32_t other) { return totalsOf(other); });
  }
  done.rowTo = static_cast<uint32_t>(to);
  done.rankTo = rankAt(to);
  // Rows below this one had nothing pending; the rows from `to` down moved by one.
  findLowestPending(static_cast<ptrdiff_t>(row));
  done_.push_back(done);
  // The first step names everything, which covers the rows that were already final before any
  // reveal.
  nameAwards(done, done_.size() == 1);
  dirty_ = true;
  return true;
}

bool Reveal::back() {
  if (done_.empty()) return false;
  const auto step = static_cast<int64_t>(done_.size());
  const Done done = done_.back();
  done_.pop_back();
  // Drops the awards this step named, and clears every naming made at this step.
  named_.resize(done.awardsBegin);
  for (int64_t& at : firstNamedAt_) {
    if (at == step) at = -1;
  }
  for (int64_t& at : groupNamedAt_) {
    if (at == step) at = -1;
  }
  const int32_t problem = pendingProblem_[done.pending];
  Cell& cell = cellOf(done.team, problem);
  scores_[done.team] = done.scoreBefore;
  firstSolves_[static_cast<size_t>(problem)] = done.firstBefore;
  // Each pending cell is revealed once, so its frozen state is exactly its state before this step.
  cell = frozenCell_[done.pending];
  ++pendingLeft_[done.team];
  unrevealed_[static_cast<size_t>(problem)].insert({firstHidden(done.pending), done.pending});
  // Reverses the climb.
  moveTeam(done.rowTo, done.rowFrom);
  // Before the step this was the lowest pending row.
  lowest_ = static_cast<ptrdiff_t>(done.rowFrom);
  dirty_ = true;
  return true;
}

// back() returns false once no step is left.
void Reveal::toStart() {
  while (back()) {
  }
}

void Reveal::toEnd() {
  while (forward()) {
  }
}

// ---- Awards -----------------------------------------------------------------------------

void Reveal::nameAwards(const Done& done, bool everything) {
  // The rows newly final are those from the current finalFrom() up to where final rows began
  // before the step.
  nameMedals(everything ? finalFrom() : std::min<size_t>(finalFrom(), done.finalFromBefore),
             everything ? order_.size() : done.finalFromBefore);
  if (everything) {
    for (size_t p = 0; p < problems_; ++p) nameFirstSolve(static_cast<int32_t>(p));
  } else {
    // A step can only settle the first solve of the problem it revealed.
    nameFirstSolve(pendingProblem_[done.pending]);
  }
  if (!groupWinners_) return;
  if (everything) {
    for (uint32_t group = 0; group < groupTeams_.size(); ++group) nameGroupWinners(group);
  } else {
    // Only the groups of the revealed team can change.
    for (const uint32_t group : contest_.groupsOf(done.team)) {
      if (group < groupTeams_.size()) nameGroupWinners(group);
    }
  }
}

// The rows from `first` to `end` were made final: their medals, top first, by their ranks
// (settled once a row is final).
void Reveal::nameMedals(size_t first, size_t end) {
  // Rows top first, so the awards come out in board order.
  for (size_t row = first; row < end && row < order_.size(); ++row) {
    const uint32_t team = order_[row];
    const int32_t rank = rankAt(row);
    switch (medalForRank(rank, medals_)) {
      case Medal::kGold:
        named_.push_back({AwardKind::kGold, team});
        break;
      case Medal::kSilver:
        named_.push_back({AwardKind::kSilver, team});
        break;
      case Medal::kBronze:
        named_.push_back({AwardKind::kBronze, team});
        break;
      case Medal::kNone:
        break;
    }
    // A rank-1 team also gets the winner award, on top of any medal.
    if (rank == 1) named_.push_back({AwardKind::kWinner, team});
  }
}

// A problem's first solve is settled once no run of the problem that is still hidden came
// before it: those that come later can only solve it later.
void Reveal::nameFirstSolve(int32_t problem) {
  const auto p = static_cast<size_t>(problem);
  const FirstSolve& first = firstSolves_[p];
  if (firstNamedAt_[p] >= 0 || !first.present) return;
  const auto& waiting = unrevealed_[p];
  // Waits while the earliest still hidden run of the problem could solve it earlier than the
  // current first.
  if (!waiting.empty() && !solvesEarlier(first.time, first.run,
                                         FirstSolve{true, 0, waiting.begin()->first.first,
                                                    waiting.begin()->first.second})) {
    return;
  }
  named_.push_back({AwardKind::kFirstToSolve, first.team, problem});
  // The step number lets back() undo this naming.
  firstNamedAt_[p] = static_cast<int64_t>(done_.size());
}

// A group's winners are its teams at its rank 1, with a solve; settled once none of them has
// a result to come and no other team of the group can still reach them.
void Reveal::nameGroupWinners(uint32_t group) {
  const std::vector<uint32_t>& teams = groupTeams_[group];
  if (groupNamedAt_[group] >= 0 || teams.empty()) return;
  const Rules& rules = index_->rules();
  TeamTotals leader = totalsOf(teams.front());
  for (const uint32_t team : teams) {
    // The leader is the group's best totals, whichever team holds them.
    if (compareTotals(totalsOf(team), leader, rules) < 0) leader = totalsOf(team);
  }
  // A group where nobody has solved anything has no winner.
  if (leader.solvedCount == 0) return;
  std::vector<uint32_t> winners;
  for (const uint32_t team : teams) {
    if (sameRank(totalsOf(team), leader, rules)) {
      // A tied team with a pending cell could still move ahead of the others, so the result must
      // wait.
      if (pendingLeft_[team] != 0) return;
      winners.push_back(team);
    } else if (compareTotals(bestTotalsOf(team), leader, rules) <= 0) {
      return;
    }
  }
  // In board order, as their rows stand.
  std::vector<uint32_t> byRow;
  // Stops as soon as every winner has been found.
  for (const uint32_t team : order_) {
    if (std::find(winners.begin(), winners.end(), team) != winners.end()) byRow.push_back(team);
    if (byRow.size() == winners.size()) break;
  }
  for (const uint32_t team : byRow) {
    named_.push_back({AwardKind::kGroupWinner, team, -1, static_cast<int32_t>(group)});
  }
  groupNamedAt_[group] = static_cast<int64_t>(done_.size());
}

std::vector<Award> Reveal::stepAwards() const {
  // Before any step, awards exist only when there was nothing to reveal and the constructor named
  // them all.
  if (done_.empty()) return stepCount() == 0 ? named_ : std::vector<Award>();
  return std::vector<Award>(named_.begin() + done_.back().awardsBegin, named_.end());
}

std::vector<Award> Reveal::awardsSoFar() const {
  // The firsts settled at the freeze come first, then those named by the steps.
  std::vector<Award> awards = knownFirsts_;
  awards.insert(awards.end(), named_.begin(), named_.end());
  return awards;
}

// ---- The board ------------------------------------------------------------------------

std::optional<Reveal::Step> Reveal::lastStep() const {
  if (done_.empty()) return std::nullopt;
  const Done& done = done_.back();
  Step step;
  step.team = done.team;
  step.problem = pendingProblem_[done.pending];
  step.before = frozenCell_[done.pending];
  // The cell after the step, read from the live board.
  step.after = standings_.cell(done.team, step.problem);
  step.rankFrom = done.rankFrom;
  step.rankTo = done.rankTo;
  step.rowFrom = done.rowFrom;
  step.rowTo = done.rowTo;
  step.finalFromBefore = done.finalFromBefore;
  // Computed afresh, since lowest_ has moved.
  step.finalFromAfter = finalFrom();
  return step;
}

size_t Reveal::focusRow() const {
  // The row being worked on; once everything is revealed, the row where the last step landed.
  if (lowest_ >= 0) return static_cast<size_t>(lowest_);
  return done_.empty() ? 0 : done_.back().rowTo;
}

const Standings& Reveal::standings() {
  if (!dirty_) return standings_;
  dirty_ = false;
  standings_.cursor = clampedCount(done_.size());
  // order_ is already filtered to the board's teams, so no onBoard is passed.
  rankRows(
      order_, index_->rules(), [this](uint32_t team) { return totalsOf(team); }, standings_.rows);
  standings_.firstSolves = firstSolves_;
  // The clock stands at the freeze until the last result is out.
  standings_.shownMinute = runMinute(lowest_ < 0 ? contest_.contestDuration : freezeTime_);
  return standings_;
}

std::vector<RankRange> Reveal::possibleRanks() {
  // The rows are in board order, so the returned ranges follow the rows.
  const BulkVector<StandingsRow>& rows = standings().rows;
  std::vector<TeamTotals> now(rows.size());
  std::vector<TeamTotals> best(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    now[i] = totalsOf(rows[i].team);
    best[i] = bestTotalsOf(rows[i].team);
  }
  return ::possibleRanks(now, best, index_->rules());
}

// At the frozen board, as it is made: a cell is pending there when it shows a pending mark.
std::optional<Reveal::Mismatch> Reveal::findMismatch() const {
  if (!results_) return std::nullopt;
  // For example, count(1, "rejection") gives "1 rejection" and count(2, "rejection") gives "2
  // rejections".
  const auto count = [](int32_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  std::vector<uint8_t> onBoard(contest_.teams.size(), 0);
  for (const uint32_t team : order_) onBoard[team] = 1;
  for (uint32_t team = 0; team < contest_.teams.size(); ++team) {
    if (onBoard[team] == 0) continue;
    for (size_t p = 0; p < problems_; ++p) {
      const FinalCell& result = results_->at(team, p);
      const auto problem = static_cast<int32_t>(p);
      // Results that still hold pending runs cannot settle anything.
      if (result.pending > 0) {
        return Mismatch{team, problem, count(result.pending, "submission") + " still pending"};
      }
      const Cell& frozen = standings_.cells[team * problems_ + p];
      // A cell solved at the freeze must match the results to the minute and to the number of
      // rejections.
      if (frozen.solved != 0) {
        if (!result.solved || result.acceptMinute != frozen.acceptMinute ||
            result.rejections() != frozen.rejectCount) {
          return Mismatch{team, problem,
                          "solved at minute " + std::to_string(frozen.acceptMinute) + " after " +
                              count(frozen.rejectCount, "rejection") +
                              " on the frozen board, otherwise in the results"};
        }
        continue;
      }
      // The results cannot hold fewer judged runs than the frozen board already shows as
      // rejections.
      if (result.judged < frozen.rejectCount) {
        return Mismatch{team, problem,
                        count(frozen.rejectCount, "judged submission") + " on the frozen board, " +
                            std::to_string(result.judged) + " in the results"};
      }
      // With nothing hidden, the results must equal the frozen cell.
      if (frozen.pending == 0 && (result.solved || result.judged != frozen.rejectCount)) {
        return Mismatch{team, problem,
                        "nothing hidden on the frozen board, but " +
                            (result.solved ? std::string("solved")
                                           : count(result.judged, "judged submission")) +
                            " in the results"};
      }
    }
  }
  return std::nullopt;
}
