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
// so the replay remembers the positions of those runs and copies their texts once at the end
// instead of at every run. Teams do not move during a replay, so the pointers stay good.
struct LastCounted {
  int64_t submission = -1;
  const Team* submitter = nullptr;
  int64_t success = -1;
  const Team* successor = nullptr;
  int64_t rejection = -1;
};

// Applies the group's runs before position `applied` to `team`, in file order. Groups are
// replayed in any order, so the last counted runs are the ones with the largest positions.
void replayGroup(Team& team, const RunsByUser::Entry* entry, const RunsByUser::Entry* end,
                 uint32_t applied, LastCounted& last) {
  for (; entry != end; ++entry) {
    const uint32_t position = entry->position & ~RunsByUser::kAccepted;
    if (position >= applied) return;  // the rest of the group lies after it too
    const auto problem = static_cast<size_t>(entry->problem);
    if (team.solved[problem] != 0) continue;

    if (position > last.submission) {
      last.submission = position;
      last.submitter = &team;
    }
    if ((entry->position & RunsByUser::kAccepted) == 0) {
      if (position > last.rejection) last.rejection = position;
      // More rejections than the int range would need more runs than memory holds; the cap
      // only keeps the arithmetic defined.
      if (team.rejectCount[problem] < INT32_MAX) ++team.rejectCount[problem];
      team.acceptMinute[problem] = 0;
    } else {
      if (position > last.success) {
        last.success = position;
        last.successor = &team;
      }
      team.acceptMinute[problem] = entry->acceptMinute;
      team.solved[problem] = 1;
    }
  }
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
  resetCells(state);
  state.teamIndex.rebuild(state.teams);

  state.runsByUser.update(state.runs, state.problemCount);

  const size_t applied = std::min(static_cast<size_t>(std::max(runCount, 0)), state.runs.size());
  LastCounted last;
  const RunsByUser::Entry* entries = state.runsByUser.entries().data();
  uint32_t begin = 0;
  for (const RunsByUser::Group& group : state.runsByUser.groups()) {
    int32_t position = state.teamIndex.findTeamIndex(group.userId);
    if (position >= 0) {
      replayGroup(state.teams[static_cast<size_t>(position)], entries + begin,
                  entries + group.end, static_cast<uint32_t>(applied), last);
    }
    begin = group.end;
  }
  storeSummaries(state, last);

  for (Team& team : state.teams) sumTotals(team);

  state.shownMinute = applied == state.runs.size() ? state.contestDuration / kSecondsPerMinute
                                                   : state.lastSubmitTime / kSecondsPerMinute;
}
