#include "standings/rank_history.h"

#include <algorithm>
#include <limits>

#include "standings/contest_index.h"
#include "standings/ranking.h"
#include "standings/scoring.h"

namespace {

// What ranks compare: totals that compare equal share a rank.
using Key = TeamTotals;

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
// Team by team, through one team's cells at a time, so that a contest of many teams and
// problems costs no cells beyond a team's; the acceptances are then put in run order, each
// at the latest time of the runs up to it.
struct Replay {
  std::vector<Event> events;
  BulkVector<TeamTotals> totals;
};

Replay replayAcceptances(const Contest& contest, const Rules& rules, uint32_t applied,
                         int32_t endMinute, int32_t minutesPerStep) {
  Replay replay;
  const size_t teams = contest.teams.size();
  const auto problems = static_cast<size_t>(std::max(contest.problemCount, 0));
  replay.totals.assign(teams, TeamTotals{});
  if (teams == 0 || problems == 0) return replay;
  const ContestIndex index(contest, rules);
  struct Solve {
    uint32_t position;
    uint32_t team;
    Key key;
  };
  std::vector<Solve> solves;
  std::vector<Cell> cells(problems);
  for (size_t g = 0; g < index.groupCount(); ++g) {
    // Before any board, the first of a group's teams in the file holds its runs.
    const uint32_t team = *index.teamsBegin(g);
    const ContestIndex::ScoredRuns runs = index.runsOf(g);
    const TeamScore score = replaySolves(
        cells.data(), problems, runs.data(), runs.data() + runs.size(), applied, rules,
        [&](uint32_t position, const TeamScore& now) {
          solves.push_back({position, team, now.totals()});
        });
    replay.totals[team] = score.totals();
  }
  std::sort(solves.begin(), solves.end(),
            [](const Solve& a, const Solve& b) { return a.position < b.position; });
  replay.events.reserve(solves.size());
  int32_t latest = std::numeric_limits<int32_t>::min();
  size_t next = 0;  // the first run not yet in `latest`
  for (const Solve& solve : solves) {
    for (; next <= solve.position; ++next) latest = std::max(latest, contest.runs[next].time);
    const int32_t shown = std::clamp(runMinute(latest), 0, endMinute);
    replay.events.push_back({solve.team, shown / minutesPerStep, solve.key});
  }
  return replay;
}

int32_t lastRunMinute(const Contest& contest) {
  int32_t latest = 0;
  for (const Run& run : contest.runs) latest = std::max(latest, runMinute(run.time));
  return latest;
}

// The first `top` teams by their totals at the end, in board order: of those `onBoard`
// marks, where it is given.
std::vector<uint32_t> topTeams(const Contest& contest, const Rules& rules,
                               const BulkVector<TeamTotals>& totals, size_t top,
                               const std::vector<uint8_t>* onBoard) {
  const size_t teams = contest.teams.size();
  std::vector<uint32_t> board;
  board.reserve(teams);
  for (size_t i = 0; i < teams; ++i) {
    if (onBoard == nullptr || (i < onBoard->size() && (*onBoard)[i] != 0)) {
      board.push_back(static_cast<uint32_t>(i));
    }
  }
  const size_t count = std::min(top, board.size());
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
  const uint64_t runs = contest.runs.size();
  const auto problems = static_cast<uint64_t>(std::max(contest.problemCount, 0));
  // The index of the runs by team: a scored run each, and per team its group, its places in
  // the index's tables (up to four slots an id) and its count of runs.
  constexpr uint64_t kIndexPerTeam = 64 + 4 + 4 + 16 + 4;
  // Per team besides: its totals at the end, its place on the board and among the followed,
  // its key now.
  constexpr uint64_t kPerTeam = kIndexPerTeam + sizeof(TeamTotals) + 4 + 4 + sizeof(Key);
  // At most one acceptance a run, and one a cell: its solve (the old array beside the new
  // one while the list grows), its event, and its key among the followed teams' keys.
  const uint64_t acceptances = std::min(runs, teams * problems);
  constexpr uint64_t kSolveBytes = 2 * sizeof(uint32_t) + sizeof(Key);
  constexpr uint64_t kPerAcceptance = 3 * kSolveBytes + sizeof(Event) + 2 * sizeof(Key);
  constexpr uint64_t kIndexExtra = 1024 * sizeof(int32_t);
  return runs * sizeof(ScoredRun) + teams * kPerTeam + acceptances * kPerAcceptance +
         problems * sizeof(Cell) + kIndexExtra;
}

RankHistory computeRankHistory(const Contest& contest, const Rules& rules, size_t top,
                               int32_t maxSteps, HistoryMoment moment,
                               const std::vector<uint8_t>* onBoard) {
  RankHistory history;
  const auto applied = static_cast<uint32_t>(
      std::min({moment.runs, contest.runs.size(), static_cast<size_t>(INT32_MAX)}));
  const int32_t length = contest.contestDuration / kSecondsPerMinute;
  history.toMoment = applied < contest.runs.size() || moment.minute >= 0;
  int32_t endMinute = moment.minute;
  if (endMinute < 0 && applied < contest.runs.size()) {
    // After the first runs: where the latest of them stands.
    endMinute = 0;
    for (uint32_t r = 0; r < applied; ++r) {
      endMinute = std::max(endMinute, runMinute(contest.runs[r].time));
    }
  }
  if (endMinute < 0) endMinute = length > 0 ? length : lastRunMinute(contest);
  history.endMinute = std::max(endMinute, 1);
  if (contest.freezeTime && *contest.freezeTime >= 0 &&
      runMinute(*contest.freezeTime) < history.endMinute) {
    history.freezeMinute = runMinute(*contest.freezeTime);
    for (uint32_t r = 0; r < applied && !history.frozenAfter; ++r) {
      const Run& run = contest.runs[r];
      history.frozenAfter =
          run.time >= *contest.freezeTime && rules.classOf(run) == VerdictClass::kPending;
    }
  }
  maxSteps = std::max(maxSteps, 1);
  history.minutesPerStep = history.endMinute / maxSteps + (history.endMinute % maxSteps != 0);
  Replay replay =
      replayAcceptances(contest, rules, applied, history.endMinute, history.minutesPerStep);
  // The teams off the board pass nobody on it.
  if (onBoard != nullptr) {
    const auto off = [onBoard](const Event& event) {
      return event.team >= onBoard->size() || (*onBoard)[event.team] == 0;
    };
    replay.events.erase(std::remove_if(replay.events.begin(), replay.events.end(), off),
                        replay.events.end());
  }

  const std::vector<uint32_t> followed = topTeams(contest, rules, replay.totals, top, onBoard);
  if (followed.empty()) return history;
  const size_t teams = contest.teams.size();
  // The followed teams' places in `followed`, and every key they ever have, ahead first.
  std::vector<int32_t> place(teams, -1);
  for (size_t i = 0; i < followed.size(); ++i) place[followed[i]] = static_cast<int32_t>(i);
  std::vector<Key> keys{Key{}};
  for (const Event& event : replay.events) {
    if (place[event.team] >= 0) keys.push_back(event.key);
  }
  // Strictly ahead.
  auto keyAhead = [&rules](const Key& a, const Key& b) { return compareTotals(a, b, rules) < 0; };
  std::sort(keys.begin(), keys.end(), keyAhead);
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [&rules](const Key& a, const Key& b) { return sameRank(a, b, rules); }),
             keys.end());
  // The first of `keys` that `key` is strictly ahead of.
  auto firstBehind = [&keys, &keyAhead](const Key& key) {
    return static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), key, keyAhead) -
                               keys.begin());
  };
  auto positionOf = [&keys, &keyAhead](const Key& key) {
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
