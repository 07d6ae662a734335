#include "standings/rank_history.h"

#include <algorithm>
#include <limits>

#include "standings/ranking.h"
#include "standings/team_index.h"
#include "support/prefetch.h"

namespace {

constexpr uint32_t kSolved = uint32_t{1} << 31;

int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// What ranks compare: equal keys share a rank.
struct Key {
  int32_t solved = 0;
  int32_t penalty = 0;
  int32_t lastAccept = 0;
  bool operator==(const Key& other) const {
    return solved == other.solved && penalty == other.penalty && lastAccept == other.lastAccept;
  }
};

Key keyOf(const TeamTotals& totals, const Rules& rules) {
  return {totals.solvedCount, totals.penalty, rules.tieOnLastAcceptance ? totals.lastAccept : 0};
}

// Strictly ahead.
bool keyAhead(const Key& a, const Key& b) {
  if (a.solved != b.solved) return a.solved > b.solved;
  if (a.penalty != b.penalty) return a.penalty < b.penalty;
  return a.lastAccept < b.lastAccept;
}

// An acceptance: the team, its new key, and the minute step it shows from.
struct Event {
  uint32_t team;
  int32_t step;
  Key key;
};

// Counts over positions 0..size-1, each raised by range additions, read one at a time, in
// logarithmic time.
class RangeCounts {
 public:
  explicit RangeCounts(size_t size) : tree_(size + 1, 0) {}
  // One more at every position from `first` up to, not including, `end`.
  void addOne(size_t first, size_t end) {
    add(first, 1);
    add(end, -1);
  }
  int32_t at(size_t position) const {
    int32_t sum = 0;
    for (size_t i = position + 1; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }

 private:
  void add(size_t position, int32_t delta) {
    for (size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  }
  std::vector<int32_t> tree_;
};



// The replay: every acceptance in the order it counts, and every team's totals at the end.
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
  if (teams == 0 || problems == 0) return replay;
  BulkVector<uint32_t> order(teams);
  for (size_t i = 0; i < teams; ++i) order[i] = static_cast<uint32_t>(i);
  TeamIndex index;
  index.rebuild(contest.teams, order);
  // Rejections so far, and kSolved once accepted.
  BulkVector<uint32_t> cells(teams * problems, 0);
  std::vector<int64_t> penalties(teams, 0);
  // The cell a run names, or null.
  auto cellOf = [&](const Run& run) -> uint32_t* {
    if (run.problem < 0 || static_cast<size_t>(run.problem) >= problems) return nullptr;
    const int32_t team = index.findTeamIndex(run.userId);
    if (team < 0) return nullptr;
    return &cells[static_cast<size_t>(team) * problems + static_cast<size_t>(run.problem)];
  };

  const size_t runs =
      std::min(contest.runs.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  // The cells lie anywhere in memory, and nearly every run's is a cache miss: asked for some
  // runs ahead.
  constexpr size_t kRunsAhead = 16;
  int32_t latest = std::numeric_limits<int32_t>::min();
  for (size_t i = 0; i < runs; ++i) {
    if (i + kRunsAhead < runs) {
      if (const uint32_t* ahead = cellOf(contest.runs[i + kRunsAhead])) prefetch(ahead);
    }
    const Run& run = contest.runs[i];
    latest = std::max(latest, run.time);
    const VerdictClass verdict = rules.classOf(run);
    if (verdict == VerdictClass::kNotCounted) continue;
    uint32_t* cell = cellOf(run);
    if (cell == nullptr || (*cell & kSolved) != 0) continue;
    if (verdict == VerdictClass::kRejection) {
      ++*cell;
      continue;
    }
    const auto team = static_cast<size_t>(cell - cells.data()) / problems;
    const int32_t minute = rules.acceptanceMinute(run.time);
    penalties[team] += minute + int64_t{rules.penaltyPerRejection} * *cell;
    *cell |= kSolved;
    TeamTotals& totals = replay.totals[team];
    ++totals.solvedCount;
    totals.penalty = clampToInt32(penalties[team]);
    totals.lastAccept = std::max(totals.lastAccept, minute);
    const int32_t shown = std::clamp(runMinute(latest), 0, endMinute);
    replay.events.push_back(
        {static_cast<uint32_t>(team), shown / minutesPerStep, keyOf(totals, rules)});
  }
  return replay;
}

int32_t lastRunMinute(const Contest& contest) {
  int32_t latest = 0;
  for (const Run& run : contest.runs) latest = std::max(latest, runMinute(run.time));
  return latest;
}

// The first `top` teams by their totals at the end, in board order.
std::vector<uint32_t> topTeams(const Contest& contest, const Rules& rules,
                               const BulkVector<TeamTotals>& totals, size_t top) {
  const size_t teams = contest.teams.size();
  std::vector<uint32_t> board(teams);
  for (size_t i = 0; i < teams; ++i) board[i] = static_cast<uint32_t>(i);
  const size_t count = std::min(top, teams);
  std::partial_sort(board.begin(), board.begin() + static_cast<std::ptrdiff_t>(count), board.end(),
                    [&](uint32_t a, uint32_t b) {
                      const std::string& nameA = contest.teams[a].name;
                      const std::string& nameB = contest.teams[b].name;
                      if (teamPrecedes(totals[a], nameA, totals[b], nameB, rules)) return true;
                      if (teamPrecedes(totals[b], nameB, totals[a], nameA, rules)) return false;
                      return a < b;
                    });
  board.resize(count);
  return board;
}

}  // namespace

uint64_t rankHistoryBytes(const Contest& contest) {
  const uint64_t teams = contest.teams.size();
  const auto problems = static_cast<uint64_t>(std::max(contest.problemCount, 0));
  // Per team: its totals, its place in the order, in the index (up to four slots an id, or
  // a sorted entry of twelve bytes) and among the followed, its penalty, its place on the
  // board and its key now.
  constexpr uint64_t kPerTeam = sizeof(TeamTotals) + 4 + 16 + 4 + 8 + 4 + sizeof(Key);
  // At most one acceptance a run, and one a cell: its event, with the old array beside the
  // new one while the list grows, and its key among the followed teams' keys.
  const uint64_t acceptances = std::min<uint64_t>(contest.runs.size(), teams * problems);
  constexpr uint64_t kPerAcceptance = 3 * sizeof(Event) + 2 * sizeof(Key);
  constexpr uint64_t kIndexExtra = 1024 * sizeof(int32_t);
  return teams * problems * sizeof(uint32_t) + teams * kPerTeam + acceptances * kPerAcceptance +
         kIndexExtra;
}

RankHistory computeRankHistory(const Contest& contest, const Rules& rules, size_t top,
                               int32_t maxSteps) {
  RankHistory history;
  const int32_t length = contest.contestDuration / kSecondsPerMinute;
  history.endMinute = std::max(length > 0 ? length : lastRunMinute(contest), 1);
  maxSteps = std::max(maxSteps, 1);
  history.minutesPerStep = history.endMinute / maxSteps + (history.endMinute % maxSteps != 0);
  const Replay replay =
      replayAcceptances(contest, rules, history.endMinute, history.minutesPerStep);

  const std::vector<uint32_t> followed = topTeams(contest, rules, replay.totals, top);
  if (followed.empty()) return history;
  const size_t teams = contest.teams.size();
  // The followed teams' places in `followed`, and every key they ever have, ahead first.
  std::vector<int32_t> place(teams, -1);
  for (size_t i = 0; i < followed.size(); ++i) place[followed[i]] = static_cast<int32_t>(i);
  std::vector<Key> keys{Key{}};
  for (const Event& event : replay.events) {
    if (place[event.team] >= 0) keys.push_back(event.key);
  }
  std::sort(keys.begin(), keys.end(), keyAhead);
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  // The first of `keys` that `key` is strictly ahead of.
  auto firstBehind = [&keys](const Key& key) {
    return static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), key, keyAhead) -
                               keys.begin());
  };
  auto positionOf = [&keys](const Key& key) {
    return static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), key, keyAhead) -
                               keys.begin());
  };

  // Teams strictly ahead of each of `keys`; every team starts at the empty key, ahead of none.
  RangeCounts ahead(keys.size());
  std::vector<Key> current(teams);
  std::vector<size_t> followedAt(followed.size(), positionOf(Key{}));
  history.teams.resize(followed.size());
  for (size_t i = 0; i < followed.size(); ++i) {
    history.teams[i].team = followed[i];
    history.teams[i].steps.push_back({0, 1});
  }

  auto record = [&](int32_t step) {
    const int32_t minute = step * history.minutesPerStep;
    for (size_t i = 0; i < followed.size(); ++i) {
      std::vector<RankStep>& steps = history.teams[i].steps;
      const int32_t rank = 1 + ahead.at(followedAt[i]);
      history.worstRank = std::max(history.worstRank, rank);
      if (steps.back().rank == rank) continue;
      if (steps.back().minute != minute) {
        steps.push_back({minute, rank});
        continue;
      }
      // A second change within the step: the step's rank is the later one, and a step back
      // to the rank before it is no step at all.
      steps.back().rank = rank;
      if (steps.size() > 1 && steps[steps.size() - 2].rank == rank) steps.pop_back();
    }
  };
  int32_t step = 0;
  for (const Event& event : replay.events) {
    if (event.step != step) {
      record(step);
      step = event.step;
    }
    // The team is now ahead of the keys from its new key's first one behind up to its old
    // key's first one behind (ahead of those already). Keys only improve.
    ahead.addOne(firstBehind(event.key), firstBehind(current[event.team]));
    current[event.team] = event.key;
    if (place[event.team] >= 0)
      followedAt[static_cast<size_t>(place[event.team])] = positionOf(event.key);
  }
  record(step);
  return history;
}
