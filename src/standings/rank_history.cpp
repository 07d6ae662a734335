#include "standings/rank_history.h"

#include <algorithm>
#include <limits>

#include "standings/ranking.h"
#include "standings/team_index.h"

namespace {

constexpr int32_t kSecondsPerMinute = 60;
constexpr uint32_t kSolved = uint32_t{1} << 31;

int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A team's totals reached by an acceptance, and the minute step it shows from.
struct Event {
  uint32_t team;
  int32_t step;
  TeamTotals totals;
};

// What ranks compare: equal keys share a rank.
struct Key {
  int32_t solved;
  int32_t penalty;
  int32_t lastAccept;
  bool operator==(const Key& other) const {
    return solved == other.solved && penalty == other.penalty && lastAccept == other.lastAccept;
  }
};

Key keyOf(const TeamTotals& totals, const Rules& rules) {
  return {totals.solvedCount, totals.penalty, rules.tieOnLastAcceptance ? totals.lastAccept : 0};
}

// Ahead first.
bool keyAhead(const Key& a, const Key& b) {
  if (a.solved != b.solved) return a.solved > b.solved;
  if (a.penalty != b.penalty) return a.penalty < b.penalty;
  return a.lastAccept < b.lastAccept;
}

// Counts of teams by key index, with the count below any index in logarithmic time.
class Fenwick {
 public:
  explicit Fenwick(size_t size) : tree_(size + 1, 0) {}
  void add(size_t index, int32_t delta) {
    for (size_t i = index + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  }
  // The count at indexes below `index`.
  int32_t below(size_t index) const {
    int32_t sum = 0;
    for (size_t i = index; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }

 private:
  std::vector<int32_t> tree_;
};

int32_t runMinute(int32_t seconds) { return seconds / kSecondsPerMinute; }

// The replay: every acceptance that changes a team's totals, in the order it counts, and
// every team's totals at the end.
struct Replay {
  std::vector<Event> events;
  BulkVector<TeamTotals> totals;
};

Replay replayAcceptances(const Contest& contest, const Rules& rules, int32_t endMinute,
                         int32_t minutesPerStep) {
  Replay replay;
  const size_t teams = contest.teams.size();
  const auto problems = static_cast<size_t>(std::max(contest.problemCount, 0));
  replay.totals.assign(teams, TeamTotals{});
  if (teams == 0) return replay;
  BulkVector<uint32_t> order(teams);
  for (size_t i = 0; i < teams; ++i) order[i] = static_cast<uint32_t>(i);
  TeamIndex index;
  index.rebuild(contest.teams, order);
  // Rejections so far, and kSolved once accepted.
  BulkVector<uint32_t> cells(teams * problems, 0);
  std::vector<int64_t> penalties(teams, 0);

  const size_t runs =
      std::min(contest.runs.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  int32_t latest = std::numeric_limits<int32_t>::min();
  for (size_t i = 0; i < runs; ++i) {
    const Run& run = contest.runs[i];
    latest = std::max(latest, run.time);
    const VerdictClass verdict = rules.classOf(run);
    if (verdict == VerdictClass::kNotCounted) continue;
    if (run.problem < 0 || static_cast<size_t>(run.problem) >= problems) continue;
    const int32_t found = index.findTeamIndex(run.userId);
    if (found < 0) continue;
    const auto team = static_cast<size_t>(found);
    uint32_t& cell = cells[team * problems + static_cast<size_t>(run.problem)];
    if ((cell & kSolved) != 0) continue;
    if (verdict == VerdictClass::kRejection) {
      ++cell;
      continue;
    }
    const int32_t minute = rules.acceptanceMinute(run.time);
    penalties[team] += minute + int64_t{rules.penaltyPerRejection} * cell;
    cell |= kSolved;
    TeamTotals& totals = replay.totals[team];
    ++totals.solvedCount;
    totals.penalty = clampToInt32(penalties[team]);
    totals.lastAccept = std::max(totals.lastAccept, minute);
    const int32_t shown = std::clamp(runMinute(latest), 0, endMinute);
    replay.events.push_back({static_cast<uint32_t>(team), shown / minutesPerStep, totals});
  }
  return replay;
}

int32_t lastRunMinute(const Contest& contest) {
  int32_t latest = 0;
  for (const Run& run : contest.runs) latest = std::max(latest, runMinute(run.time));
  return latest;
}

}  // namespace

RankHistory computeRankHistory(const Contest& contest, const Rules& rules, size_t top,
                               int32_t maxSteps) {
  RankHistory history;
  const int32_t length = contest.contestDuration / kSecondsPerMinute;
  history.endMinute = std::max(length > 0 ? length : lastRunMinute(contest), 1);
  maxSteps = std::max(maxSteps, 1);
  history.minutesPerStep = history.endMinute / maxSteps + (history.endMinute % maxSteps != 0);
  const Replay replay =
      replayAcceptances(contest, rules, history.endMinute, history.minutesPerStep);

  // The top teams at the end, in board order.
  const size_t teams = contest.teams.size();
  std::vector<uint32_t> board(teams);
  for (size_t i = 0; i < teams; ++i) board[i] = static_cast<uint32_t>(i);
  const size_t tracked = std::min(top, teams);
  std::partial_sort(board.begin(), board.begin() + static_cast<std::ptrdiff_t>(tracked),
                    board.end(), [&](uint32_t a, uint32_t b) {
                      const TeamTotals& ta = replay.totals[a];
                      const TeamTotals& tb = replay.totals[b];
                      if (teamPrecedes(ta, contest.teams[a].name, tb, contest.teams[b].name,
                                       rules)) {
                        return true;
                      }
                      if (teamPrecedes(tb, contest.teams[b].name, ta, contest.teams[a].name,
                                       rules)) {
                        return false;
                      }
                      return a < b;
                    });
  board.resize(tracked);
  history.teams.resize(tracked);
  for (size_t i = 0; i < tracked; ++i) {
    history.teams[i].team = board[i];
    history.teams[i].steps.push_back({0, 1});
  }
  if (tracked == 0) return history;

  // Every key that ever occurs, ahead first, each once.
  std::vector<Key> keys;
  keys.reserve(replay.events.size() + 1);
  const Key start = keyOf(TeamTotals{}, rules);
  keys.push_back(start);
  for (const Event& event : replay.events) keys.push_back(keyOf(event.totals, rules));
  std::sort(keys.begin(), keys.end(), keyAhead);
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  auto indexOf = [&keys](const Key& key) {
    return static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), key, keyAhead) -
                               keys.begin());
  };

  Fenwick counts(keys.size());
  const size_t startIndex = indexOf(start);
  counts.add(startIndex, static_cast<int32_t>(std::min<size_t>(teams, INT32_MAX)));
  std::vector<size_t> keyIndex(teams, startIndex);

  auto record = [&](int32_t step) {
    const int32_t minute = step * history.minutesPerStep;
    for (TeamRankHistory& team : history.teams) {
      const int32_t rank = 1 + counts.below(keyIndex[team.team]);
      history.worstRank = std::max(history.worstRank, rank);
      if (team.steps.back().rank == rank) continue;
      if (team.steps.back().minute == minute) {
        team.steps.back().rank = rank;
        // Back to the rank before it: the step is no change after all.
        if (team.steps.size() > 1 && team.steps[team.steps.size() - 2].rank == rank) {
          team.steps.pop_back();
        }
      } else {
        team.steps.push_back({minute, rank});
      }
    }
  };
  int32_t step = 0;
  for (const Event& event : replay.events) {
    if (event.step != step) {
      record(step);
      step = event.step;
    }
    const size_t next = indexOf(keyOf(event.totals, rules));
    counts.add(keyIndex[event.team], -1);
    counts.add(next, 1);
    keyIndex[event.team] = next;
  }
  record(step);
  return history;
}
