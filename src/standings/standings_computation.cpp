#include "standings/standings_computation.h"

#include <algorithm>

namespace {

constexpr int32_t kSecondsPerMinute = 60;
constexpr int64_t kPenaltyPerRejection = 20;

void resetCells(ContestState& state) {
  for (Team& team : state.teams) {
    std::fill(team.acceptMinute.begin(), team.acceptMinute.end(), -1);
    std::fill(team.rejectCount.begin(), team.rejectCount.end(), 0);
    std::fill(team.solved.begin(), team.solved.end(), uint8_t{0});
  }
}

// The summaries only ever describe the last counted submission, acceptance and rejection,
// so the replay remembers those runs and copies their texts once at the end instead of at
// every run. Teams do not move during a replay, so the pointers stay good.
struct LastCounted {
  const Run* submission = nullptr;
  const Team* submitter = nullptr;
  const Run* success = nullptr;
  const Team* successor = nullptr;
  const Run* rejection = nullptr;
};

void applyRun(ContestState& state, const Run& run, LastCounted& last) {
  VerdictClass verdictClass = classifyVerdict(run.verdict);
  if (verdictClass == VerdictClass::kNotCounted) return;
  if (run.problem < 0 || run.problem >= state.problemCount) return;
  int32_t position = state.teamIndex.findTeamIndex(run.userId);
  if (position < 0) return;
  Team& team = state.teams[static_cast<size_t>(position)];
  const size_t problem = static_cast<size_t>(run.problem);
  if (team.solved[problem] != 0) return;

  last.submission = &run;
  last.submitter = &team;
  if (verdictClass == VerdictClass::kRejection) {
    last.rejection = &run;
    // More rejections than the int range would need more runs than memory holds; the cap
    // only keeps the arithmetic defined.
    if (team.rejectCount[problem] < INT32_MAX) ++team.rejectCount[problem];
    team.acceptMinute[problem] = 0;
  } else {
    last.success = &run;
    last.successor = &team;
    team.acceptMinute[problem] = acceptanceMinute(run.time);
    team.solved[problem] = 1;
  }
}

// Fields with nothing new to say keep their earlier values; only the two team fields carry
// the none marker.
void storeSummaries(ContestState& state, const LastCounted& last) {
  if (last.submission != nullptr) {
    state.lastSubmitTeam = last.submitter->name;
    state.lastSubmitProblem = last.submission->problem;
    state.lastSubmitTime = last.submission->time;
    state.lastSubmitVerdict = last.submission->verdict;
  }
  if (last.rejection != nullptr) state.lastSubmitTest = last.rejection->testNumber;
  if (last.success != nullptr) {
    state.lastSuccessTeam = last.successor->name;
    state.lastSuccessProblem = last.success->problem;
    state.lastSuccessTime = last.success->time;
    state.lastSuccessVerdict = last.success->verdict;
  }
}

// Sums in 64 bits and clamps to the int range, so that absurd inputs (thousands of problems
// accepted at the largest times) cannot overflow; every penalty that fits is exact.
int32_t clampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void sumTotals(Team& team) {
  int32_t solvedCount = 0;
  int64_t penalty = 0;
  for (size_t p = 0; p < team.solved.size(); ++p) {
    if (team.solved[p] == 0) continue;
    ++solvedCount;
    penalty += team.acceptMinute[p] + kPenaltyPerRejection * team.rejectCount[p];
  }
  team.solvedCount = solvedCount;
  team.penalty = clampToInt32(penalty);
}

}  // namespace

VerdictClass classifyVerdict(const std::string& verdict) {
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
  resetCells(state);
  state.teamIndex.rebuild(state.teams);

  const size_t applied = std::min(static_cast<size_t>(std::max(runCount, 0)), state.runs.size());
  LastCounted last;
  for (size_t i = 0; i < applied; ++i) applyRun(state, state.runs[i], last);
  storeSummaries(state, last);

  for (Team& team : state.teams) sumTotals(team);

  state.shownMinute = applied == state.runs.size() ? state.contestDuration / kSecondsPerMinute
                                                   : state.lastSubmitTime / kSecondsPerMinute;
}
