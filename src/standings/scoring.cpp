#include "standings/scoring.h"

TeamScore scoreCells(const Cell* cells, size_t problems, const Rules& rules) {
  TeamScore score;
  for (size_t p = 0; p < problems; ++p) {
    if (cells[p].solved != 0) addSolved(score, cells[p], rules);
  }
  return score;
}

// Whether a run accepts is as good as random, so a counted run updates its cell by
// arithmetic rather than a branch, which would be mispredicted at about every other run.
// Compilers turn a choice between two values back into a branch when they expect it to be
// predictable; a mask (all ones or all zeros) keeps it arithmetic: `x ^= (x ^ y) & mask` sets
// x to y where the mask is all ones. What is rare stays a branch: a run after its problem's
// acceptance, and a run whose outcome is not known.
TeamReplay replayTeam(Cell* cells, size_t problems, const ScoredRun* run, const ScoredRun* end,
                      uint32_t applied, const Rules& rules) {
  std::fill(cells, cells + problems, Cell{});
  TeamReplay replay;
  int64_t submission = -1;
  int64_t success = -1;
  int32_t solvedCount = 0;
  int64_t penalty = 0;
  int32_t lastAccept = -1;
  const int64_t perRejection = rules.penaltyPerRejection;
  for (; run != end; ++run) {
    const uint32_t tagged = run->tagged;
    const uint32_t position = tagged & ScoredRun::kPositionMask;
    if (position >= applied) break;  // the rest lie after it too
    Cell& cell = cells[run->problem];
    if (cell.solved != 0) continue;
    if ((tagged & ScoredRun::kPending) != 0) {
      applyRun(cell, RunEffect::kPending, 0);
      replay.pending = true;
      continue;
    }
    const uint32_t accepts = tagged >> 31;
    const int64_t acceptsMask = -int64_t{accepts};
    const auto acceptsMask32 = static_cast<int32_t>(acceptsMask);
    submission = position;
    success ^= (success ^ position) & acceptsMask;
    solvedCount += static_cast<int32_t>(accepts);
    penalty += solvedPenalty(run->acceptMinute, cell.rejectCount, perRejection) & acceptsMask;
    lastAccept ^= (lastAccept ^ std::max(lastAccept, run->acceptMinute)) & acceptsMask32;
    // A rejection's minute in the run is 0, which is what a rejection leaves in the cell.
    cell.acceptMinute = run->acceptMinute;
    cell.rejectCount += static_cast<int32_t>(accepts ^ 1);
    cell.solved = static_cast<uint8_t>(accepts);
    // A rejection adds to what a pending cell shows; an acceptance ends its pending.
    cell.pending = (cell.pending + (cell.pending != 0)) & ~acceptsMask32;
  }
  // A pending cell solved later in the runs is pending no more.
  if (replay.pending) {
    replay.pending =
        std::any_of(cells, cells + problems, [](const Cell& c) { return c.pending != 0; });
  }
  replay.score.solvedCount = solvedCount;
  replay.score.penalty = penalty;
  replay.score.lastAccept = lastAccept;
  replay.lastSubmission = submission;
  replay.lastSuccess = success;
  return replay;
}

TeamScore bestCaseScore(Cell* scratch, size_t problems, const ScoredRun* run, const ScoredRun* end,
                        uint32_t applied, const Rules& rules) {
  std::fill(scratch, scratch + problems, Cell{});
  TeamScore score;
  for (; run != end && run->position() < applied; ++run) {
    Cell& cell = scratch[run->problem];
    RunEffect effect = run->effect();
    if (effect == RunEffect::kPending) effect = RunEffect::kAcceptance;
    if (applyRun(cell, effect, run->acceptMinute) && effect == RunEffect::kAcceptance) {
      addSolved(score, cell, rules);
    }
  }
  return score;
}
