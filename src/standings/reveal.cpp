#include "standings/reveal.h"

#include <algorithm>
#include <limits>

#include "support/prefetch.h"

namespace {

int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t clampedCount(size_t count) {
  return static_cast<int32_t>(std::min(count, static_cast<size_t>(INT32_MAX)));
}

}  // namespace

Medal medalForRank(int32_t rank, const Medals& medals) {
  const int64_t gold = medals.gold;
  const int64_t silver = gold + medals.silver;
  const int64_t bronze = silver + medals.bronze;
  if (rank < 1) return Medal::kNone;
  if (rank <= gold) return Medal::kGold;
  if (rank <= silver) return Medal::kSilver;
  if (rank <= bronze) return Medal::kBronze;
  return Medal::kNone;
}

Reveal::Reveal(const Contest& contest, Rules contestRules, int32_t freezeTime, Medals medals,
               std::optional<FinalCells> results)
    : contest_(contest),
      index_(std::make_unique<ContestIndex>(contest, std::move(contestRules))),
      freezeTime_(freezeTime),
      medals_(medals),
      problems_(static_cast<size_t>(std::max(contest.problemCount, 0))),
      results_(std::move(results)) {
  const size_t teams = contest.teams.size();
  standings_.problemCount = static_cast<int32_t>(problems_);
  frozenFirstSolves_.assign(problems_, FirstSolve{});
  standings_.cells.assign(teams * problems_, Cell{});
  scores_.assign(teams, TeamScore{});
  const Rules& rules = index_->rules();
  // The board as loaded, every team at nothing: by name. A group's runs go to its team that
  // stands first there.
  order_.resize(teams);
  for (size_t i = 0; i < teams; ++i) order_[i] = static_cast<uint32_t>(i);
  sortTeams(order_, contest.teams, BulkVector<TeamTotals>(teams), rules);
  std::vector<uint32_t> place(teams);
  for (size_t i = 0; i < teams; ++i) place[order_[i]] = static_cast<uint32_t>(i);
  std::vector<int32_t> owner(index_->groupCount());
  for (size_t g = 0; g < owner.size(); ++g) {
    owner[g] = static_cast<int32_t>(
        *std::min_element(index_->teamsBegin(g), index_->teamsEnd(g),
                          [&place](uint32_t a, uint32_t b) { return place[a] < place[b]; }));
  }
  auto teamOf = [&](const Run& run) {
    const int32_t group = index_->groupOf(run.userId);
    return group < 0 ? -1 : owner[static_cast<size_t>(group)];
  };

  // The frozen board: the runs before the freeze, in run order. The hidden ones are put
  // aside, and counted by team.
  BulkVector<uint32_t> hidden;
  BulkVector<uint32_t> teamStart(teams + 1, 0);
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
    if (run.time >= freezeTime || rules.classOf(run) == VerdictClass::kPending) {
      hidden.push_back(static_cast<uint32_t>(r));
      ++teamStart[static_cast<size_t>(team) + 1];
    } else if (solves(run, cellOf(static_cast<uint32_t>(team), run.problem))) {
      keepFirst(frozenFirstSolves_[static_cast<size_t>(run.problem)], static_cast<uint32_t>(team),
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
  BulkVector<uint64_t> byTeam(hidden.size());
  {
    BulkVector<uint32_t> next(teamStart.begin(), teamStart.end() - 1);
    for (const uint32_t r : hidden) {
      const Run& run = contest.runs[r];
      const auto team = static_cast<size_t>(teamOf(run));
      byTeam[next[team]++] = uint64_t{static_cast<uint32_t>(run.problem)} << 32 | r;
    }
  }
  hidden.clear();
  hidden.shrink_to_fit();

  // The pending cells: not solved at the freeze, with hidden runs.
  pendingEnd_.assign(teams, 0);
  pendingLeft_.assign(teams, 0);
  hiddenRunList_.reserve(byTeam.size());
  for (size_t team = 0; team < teams; ++team) {
    const auto begin = byTeam.begin() + teamStart[team];
    const auto end = byTeam.begin() + teamStart[team + 1];
    std::sort(begin, end);
    for (auto i = begin; i != end;) {
      const auto problem = static_cast<int32_t>(*i >> 32);
      auto j = i;
      while (j != end && static_cast<int32_t>(*j >> 32) == problem) ++j;
      Cell& cell = cellOf(static_cast<uint32_t>(team), problem);
      if (cell.solved == 0) {
        pendingProblem_.push_back(problem);
        hiddenStart_.push_back(static_cast<uint32_t>(hiddenRunList_.size()));
        for (auto k = i; k != j; ++k) {
          const auto r = static_cast<uint32_t>(*k);
          hiddenRunList_.push_back(r);
          if (rules.classOf(contest.runs[r]) == VerdictClass::kPending) ++unjudged_;
        }
        // Every hidden run is pending to the audience, whatever its verdict.
        cell.pending = clampToInt32(std::max<int64_t>(cell.pending, cell.rejectCount) + (j - i));
        frozenCell_.push_back(cell);
        ++pendingLeft_[team];
        pendingEnd_[team] = static_cast<uint32_t>(pendingProblem_.size());
      }
      i = j;
    }
  }
  hiddenStart_.push_back(static_cast<uint32_t>(hiddenRunList_.size()));
  done_.reserve(stepCount());

  BulkVector<TeamTotals> totals(teams);
  for (size_t t = 0; t < teams; ++t) totals[t] = totalsOf(static_cast<uint32_t>(t));
  sortTeams(order_, contest.teams, totals, rules);
  findLowestPending(static_cast<ptrdiff_t>(teams) - 1);
  mismatch_ = findMismatch();
}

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

void Reveal::findLowestPending(ptrdiff_t from) {
  lowest_ = std::min(from, static_cast<ptrdiff_t>(order_.size()) - 1);
  while (lowest_ >= 0 && pendingLeft_[order_[static_cast<size_t>(lowest_)]] == 0) --lowest_;
}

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

int32_t Reveal::rankAt(size_t row) const {
  const TeamTotals totals = totalsOf(order_[row]);
  while (row > 0 && sameRank(totalsOf(order_[row - 1]), totals, index_->rules())) --row;
  return clampedCount(row + 1);
}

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
  const uint32_t pending = pendingEnd_[team] - pendingLeft_[team];
  Cell& cell = cellOf(team, pendingProblem_[pending]);
  Done done{team,
            pending,
            static_cast<uint32_t>(row),
            0,
            rankAt(row),
            0,
            static_cast<uint32_t>(finalFrom()),
            scores_[team],
            kNoRun,
            0};

  cell.pending = 0;
  if (results_) {
    const FinalCell& result = results_->at(team, static_cast<size_t>(pendingProblem_[pending]));
    setOutcome(cell, CellOutcome{result.solved, result.acceptMinute, result.rejections()});
    if (cell.solved != 0) {
      // Known to the minute only, it stands at the start of that minute, and among solves
      // of one time by its first hidden run.
      done.acceptingRun = hiddenRunList_[hiddenStart_[pending]];
      done.acceptTime = result.solveTime >= 0 ? result.solveTime
                                              : clampToInt32(int64_t{result.acceptMinute} * 60);
    }
  } else {
    for (uint32_t i = hiddenStart_[pending]; i < hiddenStart_[pending + 1]; ++i) {
      const Run& run = contest_.runs[hiddenRunList_[i]];
      if (solves(run, cell)) {
        done.acceptingRun = hiddenRunList_[i];
        done.acceptTime = run.time;
      }
    }
  }
  --pendingLeft_[team];

  // A solve only moves a team up.
  size_t to = row;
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
  dirty_ = true;
  return true;
}

bool Reveal::back() {
  if (done_.empty()) return false;
  const Done done = done_.back();
  done_.pop_back();
  Cell& cell = cellOf(done.team, pendingProblem_[done.pending]);
  scores_[done.team] = done.scoreBefore;
  cell = frozenCell_[done.pending];
  ++pendingLeft_[done.team];
  moveTeam(done.rowTo, done.rowFrom);
  // Before the step this was the lowest pending row.
  lowest_ = static_cast<ptrdiff_t>(done.rowFrom);
  dirty_ = true;
  return true;
}

void Reveal::toStart() {
  while (back()) {
  }
}

void Reveal::toEnd() {
  while (forward()) {
  }
}

std::optional<Reveal::Step> Reveal::lastStep() const {
  if (done_.empty()) return std::nullopt;
  const Done& done = done_.back();
  Step step;
  step.team = done.team;
  step.problem = pendingProblem_[done.pending];
  step.before = frozenCell_[done.pending];
  step.after = standings_.cell(done.team, step.problem);
  step.rankFrom = done.rankFrom;
  step.rankTo = done.rankTo;
  step.rowFrom = done.rowFrom;
  step.rowTo = done.rowTo;
  step.finalFromBefore = done.finalFromBefore;
  step.finalFromAfter = finalFrom();
  return step;
}

size_t Reveal::focusRow() const {
  if (lowest_ >= 0) return static_cast<size_t>(lowest_);
  return done_.empty() ? 0 : done_.back().rowTo;
}

const Standings& Reveal::standings() {
  if (!dirty_) return standings_;
  dirty_ = false;
  standings_.cursor = clampedCount(done_.size());
  rankRows(order_, index_->rules(), [this](uint32_t team) { return totalsOf(team); },
           standings_.rows);
  findFirstSolves();
  // The clock stands at the freeze until the last result is out.
  standings_.shownMinute =
      (lowest_ < 0 ? contest_.contestDuration : freezeTime_) / kSecondsPerMinute;
  return standings_;
}

// The frozen board's first solves, bettered by the solves revealed since: a pass over the
// steps taken, not over the runs.
void Reveal::findFirstSolves() {
  standings_.firstSolves = frozenFirstSolves_;
  for (const Done& done : done_) {
    if (done.acceptingRun == kNoRun) continue;
    keepFirst(standings_.firstSolves[static_cast<size_t>(pendingProblem_[done.pending])],
              done.team, done.acceptTime, done.acceptingRun);
  }
}

// At the frozen board, as it is made: a cell is pending there when it shows a pending mark.
std::optional<Reveal::Mismatch> Reveal::findMismatch() const {
  if (!results_) return std::nullopt;
  const auto count = [](int32_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  for (uint32_t team = 0; team < contest_.teams.size(); ++team) {
    for (size_t p = 0; p < problems_; ++p) {
      const FinalCell& result = results_->at(team, p);
      const auto problem = static_cast<int32_t>(p);
      if (result.pending > 0) {
        return Mismatch{team, problem, count(result.pending, "submission") + " still pending"};
      }
      const Cell& frozen = standings_.cells[team * problems_ + p];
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
      if (result.judged < frozen.rejectCount) {
        return Mismatch{team, problem,
                        count(frozen.rejectCount, "judged submission") +
                            " on the frozen board, " + std::to_string(result.judged) +
                            " in the results"};
      }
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
