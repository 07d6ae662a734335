#include "standings/reveal.h"

#include <algorithm>
#include <limits>

#include "standings/team_index.h"

namespace {

int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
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

Reveal::Reveal(const Contest& contest, const Rules& rules, int32_t freezeTime, Medals medals)
    : contest_(contest),
      rules_(rules),
      freezeTime_(freezeTime),
      medals_(medals),
      problems_(static_cast<size_t>(std::max(contest.problemCount, 0))) {
  const size_t teams = contest.teams.size();
  cells_.assign(teams * problems_, Cell{});
  totals_.assign(teams, Totals{});
  pendingLeft_.assign(teams, 0);
  pendingOf_.assign(cells_.size(), 0);

  TeamIndex index;
  order_.resize(teams);
  for (size_t i = 0; i < teams; ++i) order_[i] = static_cast<uint32_t>(i);
  index.rebuild(contest.teams, order_);

  // The frozen board: the runs before the freeze, in run order.
  struct Hidden {
    uint32_t cell;
    uint32_t run;
  };
  std::vector<Hidden> hidden;
  const size_t runCount =
      std::min(contest.runs.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  for (size_t r = 0; r < runCount; ++r) {
    const Run& run = contest.runs[r];
    if (run.problem < 0 || static_cast<size_t>(run.problem) >= problems_) continue;
    const int32_t team = index.findTeamIndex(run.userId);
    if (team < 0) continue;
    const size_t cellIndex = static_cast<size_t>(team) * problems_ + static_cast<size_t>(run.problem);
    if (run.time >= freezeTime) {
      hidden.push_back({static_cast<uint32_t>(cellIndex), static_cast<uint32_t>(r)});
      continue;
    }
    apply(run, cells_[cellIndex], totals_[static_cast<size_t>(team)]);
  }
  hiddenRuns_ = hidden.size();

  // The pending cells: not solved at the freeze, with hidden runs. Their runs stay in run
  // order within each cell.
  std::stable_sort(hidden.begin(), hidden.end(),
                   [](const Hidden& a, const Hidden& b) { return a.cell < b.cell; });
  for (size_t i = 0; i < hidden.size();) {
    size_t j = i;
    while (j < hidden.size() && hidden[j].cell == hidden[i].cell) ++j;
    Cell& cell = cells_[hidden[i].cell];
    if (cell.solved == 0) {
      hiddenStart_.push_back(static_cast<uint32_t>(hiddenRuns_list_.size()));
      for (size_t k = i; k < j; ++k) hiddenRuns_list_.push_back(hidden[k].run);
      pendingOf_[hidden[i].cell] = static_cast<uint32_t>(hiddenStart_.size());
      cell.pending = clampToInt32(int64_t{cell.rejectCount} + static_cast<int64_t>(j - i));
      ++pendingLeft_[hidden[i].cell / problems_];
    }
    i = j;
  }
  hiddenStart_.push_back(static_cast<uint32_t>(hiddenRuns_list_.size()));
  steps_ = hiddenStart_.size() - 1;
  revealed_.assign(steps_, 0);

  BulkVector<TeamTotals> totals(teams);
  for (size_t t = 0; t < teams; ++t) totals[t] = totalsOf(static_cast<uint32_t>(t));
  sortTeams(order_, contest.teams, totals, rules);
  findLowestPending(static_cast<ptrdiff_t>(teams) - 1);
}

// A run on a cell not yet solved, by the rules: an acceptance solves it and adds its penalty,
// a rejection counts, anything else counts nothing.
void Reveal::apply(const Run& run, Cell& cell, Totals& totals) const {
  if (cell.solved != 0) return;
  switch (rules_.classOf(run)) {
    case VerdictClass::kAcceptance:
      cell.solved = 1;
      cell.acceptMinute = rules_.acceptanceMinute(run.time);
      ++totals.solvedCount;
      totals.penalty += cell.acceptMinute + int64_t{rules_.penaltyPerRejection} * cell.rejectCount;
      totals.lastAccept = std::max(totals.lastAccept, cell.acceptMinute);
      break;
    case VerdictClass::kRejection:
      cell.acceptMinute = 0;
      ++cell.rejectCount;
      break;
    case VerdictClass::kNotCounted:
      break;
  }
}

TeamTotals Reveal::totalsOf(uint32_t team) const {
  const Totals& totals = totals_[team];
  return TeamTotals{totals.solvedCount, clampToInt32(totals.penalty), totals.lastAccept};
}

void Reveal::findLowestPending(ptrdiff_t from) {
  lowest_ = std::min(from, static_cast<ptrdiff_t>(order_.size()) - 1);
  while (lowest_ >= 0 && pendingLeft_[order_[static_cast<size_t>(lowest_)]] == 0) --lowest_;
}

void Reveal::moveTeam(size_t from, size_t to) {
  const uint32_t team = order_[from];
  if (to < from) {
    std::copy_backward(order_.begin() + static_cast<ptrdiff_t>(to),
                       order_.begin() + static_cast<ptrdiff_t>(from),
                       order_.begin() + static_cast<ptrdiff_t>(from) + 1);
  } else if (to > from) {
    std::copy(order_.begin() + static_cast<ptrdiff_t>(from) + 1,
              order_.begin() + static_cast<ptrdiff_t>(to) + 1,
              order_.begin() + static_cast<ptrdiff_t>(from));
  }
  order_[to] = team;
}

int32_t Reveal::rankAt(size_t row) const {
  const TeamTotals totals = totalsOf(order_[row]);
  while (row > 0 && sameRank(totalsOf(order_[row - 1]), totals, rules_)) --row;
  return static_cast<int32_t>(row + 1);
}

bool Reveal::forward() {
  if (lowest_ < 0) return false;
  const auto row = static_cast<size_t>(lowest_);
  const uint32_t team = order_[row];
  const Cell* teamCells = cells_.data() + static_cast<size_t>(team) * problems_;
  size_t problem = 0;
  while (problem < problems_ && teamCells[problem].pending == 0) ++problem;
  const size_t cellIndex = static_cast<size_t>(team) * problems_ + problem;
  Cell& cell = cells_[cellIndex];

  Step step;
  step.team = team;
  step.problem = static_cast<int32_t>(problem);
  step.before = cell;
  step.rowFrom = row;
  step.rankFrom = rankAt(row);
  step.finalFromBefore = finalFrom();
  totalsBefore_.push_back(totals_[team]);

  const uint32_t pending = pendingOf_[cellIndex] - 1;
  for (uint32_t i = hiddenStart_[pending]; i < hiddenStart_[pending + 1]; ++i) {
    if (cell.solved != 0) break;  // later runs find the problem solved
    apply(contest_.runs[hiddenRuns_list_[i]], cell, totals_[team]);
  }
  cell.pending = 0;
  revealed_[pending] = 1;
  --pendingLeft_[team];

  // A solve only ever moves a team up: past every row it now precedes.
  size_t to = row;
  const TeamTotals now = totalsOf(team);
  while (to > 0 && teamPrecedes(now, contest_.teams[team].name, totalsOf(order_[to - 1]),
                                contest_.teams[order_[to - 1]].name, rules_)) {
    --to;
  }
  moveTeam(row, to);
  step.after = cell;
  step.rowTo = to;
  step.rankTo = rankAt(to);
  findLowestPending(static_cast<ptrdiff_t>(row));
  step.finalFromAfter = finalFrom();
  done_.push_back(step);
  dirty_ = true;
  return true;
}

bool Reveal::back() {
  if (done_.empty()) return false;
  const Step step = done_.back();
  done_.pop_back();
  const size_t cellIndex = static_cast<size_t>(step.team) * problems_ +
                           static_cast<size_t>(step.problem);
  cells_[cellIndex] = step.before;
  revealed_[pendingOf_[cellIndex] - 1] = 0;
  ++pendingLeft_[step.team];
  totals_[step.team] = totalsBefore_.back();
  totalsBefore_.pop_back();
  moveTeam(step.rowTo, step.rowFrom);
  lowest_ = static_cast<ptrdiff_t>(step.rowFrom);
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

size_t Reveal::focusRow() const {
  if (lowest_ >= 0) return static_cast<size_t>(lowest_);
  return done_.empty() ? 0 : done_.back().rowTo;
}

const Standings& Reveal::standings() {
  if (!dirty_) return standings_;
  dirty_ = false;
  standings_.problemCount = static_cast<int32_t>(problems_);
  standings_.cells = cells_;
  standings_.cursor = static_cast<int32_t>(
      std::min(done_.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max())));
  standings_.rows.resize(order_.size());
  for (size_t i = 0; i < order_.size(); ++i) {
    const uint32_t team = order_[i];
    const TeamTotals totals = totalsOf(team);
    int32_t rank = static_cast<int32_t>(i + 1);
    if (i > 0 && sameRank(totalsOf(order_[i - 1]), totals, rules_)) {
      rank = standings_.rows[i - 1].rank;
    }
    standings_.rows[i] = {team, rank, totals.solvedCount, totals.penalty, totals.lastAccept};
  }
  standings_.shownMinute = (lowest_ < 0 ? contest_.contestDuration : freezeTime_) / 60;
  return standings_;
}
