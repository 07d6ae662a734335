#include "standings/standings_computation.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kSecondsPerMinute = 60;
constexpr int64_t kPenaltyPerRejection = 20;

void resetCells(Team& team) {
  std::fill(team.acceptMinute.begin(), team.acceptMinute.end(), -1);
  std::fill(team.rejectCount.begin(), team.rejectCount.end(), 0);
  std::fill(team.solved.begin(), team.solved.end(), uint8_t{0});
}

// Penalties are summed in 64 bits and clamped to the int range, so that absurd inputs
// (thousands of problems accepted at the largest times) cannot overflow; every penalty that
// fits is exact.
int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The summaries only ever describe the last counted submission, acceptance and rejection,
// so the replay remembers the positions of those runs and copies their texts once at the end
// instead of at every run. Teams do not move during a replay, so the pointers stay good.
struct LastCounted {
  int64_t submission = -1;
  const Team* submitter = nullptr;
  int64_t success = -1;
  const Team* successor = nullptr;
  int64_t rejection = -1;
};

// Applies the group's runs before position `applied` to `team`, in file order, and sets the
// team's totals: its cells were reset, so each acceptance adds its problem's penalty once,
// with the rejections counted before it. Groups are replayed in any order, so the last
// counted runs are the ones with the largest positions; within a group positions only grow,
// so the group's last ones are compared once at its end.
//
// Every applied entry counts (the table holds no run after its problem's acceptance), so a
// run only has to say whether it accepts; that is as good as random, so the cells are
// updated by arithmetic rather than a branch, which would be mispredicted at about every
// other run.
void replayGroup(Team& team, const RunsByUser::Entry* entry, const RunsByUser::Entry* end,
                 uint32_t applied, LastCounted& last) {
  int64_t submission = -1;
  int64_t success = -1;
  int64_t rejection = -1;
  int32_t solvedCount = 0;
  int64_t penalty = 0;
  int32_t* acceptMinute = team.acceptMinute.data();
  int32_t* rejectCount = team.rejectCount.data();
  uint8_t* solved = team.solved.data();
  // Compilers turn a choice between two values back into a branch when they expect it to
  // be predictable; a mask (all ones or all zeros) keeps it arithmetic: `x ^= (x ^ y) & mask`
  // sets x to y where the mask is all ones.
  for (; entry != end; ++entry) {
    const uint32_t tagged = entry->position;
    const uint32_t position = tagged & ~RunsByUser::kAccepted;
    if (position >= applied) break;  // the rest of the group lies after it too
    const auto problem = static_cast<size_t>(entry->problem);
    const uint32_t accepts = tagged >> 31;
    const int64_t acceptsMask = -int64_t{accepts};
    submission = position;
    success ^= (success ^ position) & acceptsMask;
    rejection ^= (rejection ^ position) & ~acceptsMask;
    solvedCount += static_cast<int32_t>(accepts);
    penalty += (entry->acceptMinute + kPenaltyPerRejection * rejectCount[problem]) & acceptsMask;
    // The acceptance minute of a rejection's entry is 0, which is what a rejection leaves in
    // the cell. A group holds fewer than 2^31 runs (see RunsByUser), so the count cannot
    // pass the int range.
    acceptMinute[problem] = entry->acceptMinute;
    rejectCount[problem] += static_cast<int32_t>(accepts ^ 1);
    solved[problem] = static_cast<uint8_t>(accepts);
  }
  if (submission > last.submission) {
    last.submission = submission;
    last.submitter = &team;
  }
  if (success > last.success) {
    last.success = success;
    last.successor = &team;
  }
  if (rejection > last.rejection) last.rejection = rejection;
  team.solvedCount = solvedCount;
  team.penalty = clampToInt32(penalty);
}

// Fields with nothing new to say keep their earlier values; only the two team fields carry
// the none marker.
void storeSummaries(ContestState& state, const LastCounted& last) {
  if (last.submission >= 0) {
    const Run& run = state.runs[static_cast<size_t>(last.submission)];
    state.lastSubmitTeam = last.submitter->name;
    state.lastSubmitProblem = run.problem;
    state.lastSubmitTime = run.time;
    state.lastSubmitVerdict = run.verdict;
  }
  if (last.rejection >= 0) {
    state.lastSubmitTest = state.runs[static_cast<size_t>(last.rejection)].testNumber;
  }
  if (last.success >= 0) {
    const Run& run = state.runs[static_cast<size_t>(last.success)];
    state.lastSuccessTeam = last.successor->name;
    state.lastSuccessProblem = run.problem;
    state.lastSuccessTime = run.time;
    state.lastSuccessVerdict = run.verdict;
  }
}

}  // namespace

VerdictClass classifyVerdict(std::string_view verdict) {
  if (verdict.size() != 2) return VerdictClass::kRejection;
  if (verdict == "OK") return VerdictClass::kAcceptance;
  if (verdict == "CE" || verdict == "IG" || verdict == "IN") return VerdictClass::kNotCounted;
  return VerdictClass::kRejection;
}

int32_t acceptanceMinute(int32_t seconds) {
  int32_t minutes = seconds / kSecondsPerMinute;
  return seconds % kSecondsPerMinute != 0 ? minutes + 1 : minutes;
}

void recomputeStandings(ContestState& state, int32_t runCount) {
  state.lastSubmitTeam = kNoneMarker;
  state.lastSuccessTeam = kNoneMarker;
  state.lastSubmitTime = 0;
  state.teamIndex.rebuild(state.teams);
  if (!state.runsByUser.built()) {
    int32_t lowestId = INT32_MAX;
    int32_t highestId = INT32_MIN;
    for (const Team& team : state.teams) {
      lowestId = std::min(lowestId, team.userId);
      highestId = std::max(highestId, team.userId);
    }
    state.runsByUser.build(state.runs, state.problemCount, lowestId, highestId);
  }

  // Each team is reset, replayed and totalled in one visit, while its cells are in the cache:
  // visiting all teams once per stage costs a cache miss per team and stage on a large
  // contest. Teams never affect each other, so the order of the visits does not matter.
  // Teams with runs are visited group by group; the rest (no runs, or a user id that an
  // earlier team already answers to) afterwards.
  const size_t applied = std::min(static_cast<size_t>(std::max(runCount, 0)), state.runs.size());
  LastCounted last;
  std::vector<uint8_t> visited(state.teams.size(), 0);
  const RunsByUser::Entry* entries = state.runsByUser.entries().data();
  const std::vector<RunsByUser::Group>& groups = state.runsByUser.groups();
  // The teams of the groups to come lie anywhere in memory: each is asked for in two stages,
  // the team itself (and the group's first entry) some groups ahead, then its cells, which
  // the team points to, nearer.
  constexpr size_t kTeamsAhead = 8;
  constexpr size_t kCellsAhead = 4;
  auto teamAt = [&state, &groups](size_t group) -> const Team* {
    const int32_t position = state.teamIndex.findTeamIndex(groups[group].userId);
    return position >= 0 ? &state.teams[static_cast<size_t>(position)] : nullptr;
  };
  uint32_t begin = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (g + kTeamsAhead < groups.size()) {
      prefetch(teamAt(g + kTeamsAhead));
      // Where the group begins: groups are of any size, so no stride tells the processor.
      prefetch(entries + groups[g + kTeamsAhead - 1].end);
    }
    if (g + kCellsAhead < groups.size()) {
      if (const Team* ahead = teamAt(g + kCellsAhead)) prefetchCells(*ahead);
    }
    const RunsByUser::Group& group = groups[g];
    int32_t position = state.teamIndex.findTeamIndex(group.userId);
    if (position >= 0) {
      Team& team = state.teams[static_cast<size_t>(position)];
      resetCells(team);
      replayGroup(team, entries + begin, entries + group.end, static_cast<uint32_t>(applied), last);
      visited[static_cast<size_t>(position)] = 1;
    }
    begin = group.end;
  }
  for (size_t i = 0; i < state.teams.size(); ++i) {
    if (visited[i] != 0) continue;
    resetCells(state.teams[i]);
    state.teams[i].solvedCount = 0;
    state.teams[i].penalty = 0;
  }
  storeSummaries(state, last);

  state.shownMinute = applied == state.runs.size() ? state.contestDuration / kSecondsPerMinute
                                                   : state.lastSubmitTime / kSecondsPerMinute;
}
