// The scoring kernel: what a run does to its team's cell on a problem, a cell's outcome set
// from elsewhere, a team's totals, and which solve of a problem was its first. Everything
// that scores runs goes through here: the replay's engine, the ceremony's reveal and the
// rank history of the chart. The order and ranks of the teams are the kernel's other half
// (ranking.h).
//
// A cell counts its rejections until it is solved; once solved, no run changes it. A run
// whose outcome is not known (a submission not judged yet, or one the ceremony has not
// revealed) leaves the cell pending: it shows "?N", N being its counted rejections and its
// pending runs, and counts as unsolved. A rejection after a pending run adds to N; an
// acceptance solves the cell whatever was pending.
#ifndef STANDINGS_STANDINGS_SCORING_H_
#define STANDINGS_STANDINGS_SCORING_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "standings/rules.h"

// One team's result on one problem.
struct Cell {
  int32_t acceptMinute = -1;  // -1 untouched, 0 rejected so far, else the scored minute
  int32_t rejectCount = 0;    // counted rejections before the acceptance
  uint8_t solved = 0;         // 1 once accepted
  // While the cell has runs whose outcome is not known and is not solved: the N of its
  // "?N" (its counted rejections and those runs); 0 otherwise.
  int32_t pending = 0;
};

// What a run does to its cell.
enum class RunEffect : uint8_t { kRejection, kAcceptance, kPending, kNone };

inline RunEffect effectOf(VerdictClass verdictClass) {
  switch (verdictClass) {
    case VerdictClass::kAcceptance:
      return RunEffect::kAcceptance;
    case VerdictClass::kRejection:
      return RunEffect::kRejection;
    case VerdictClass::kPending:
      return RunEffect::kPending;
    case VerdictClass::kNotCounted:
      break;
  }
  return RunEffect::kNone;
}

// Applies a run to its cell; true when the run counted (a rejection or acceptance of a cell
// not solved yet: what the summary lines report). `acceptMinute` is an acceptance's scored
// minute (Rules::acceptanceMinute).
inline bool applyRun(Cell& cell, RunEffect effect, int32_t acceptMinute) {
  if (cell.solved != 0) return false;
  switch (effect) {
    case RunEffect::kAcceptance:
      cell.solved = 1;
      cell.acceptMinute = acceptMinute;
      cell.pending = 0;
      return true;
    case RunEffect::kRejection:
      cell.acceptMinute = 0;
      ++cell.rejectCount;
      if (cell.pending != 0) ++cell.pending;
      return true;
    case RunEffect::kPending:
      cell.pending = (cell.pending != 0 ? cell.pending : cell.rejectCount) + 1;
      return false;
    case RunEffect::kNone:
      break;
  }
  return false;
}

// A cell's final outcome known from elsewhere (a final scoreboard), in place of its runs:
// solved at `acceptMinute` after `rejections`, or not solved after `rejections`.
struct CellOutcome {
  bool solved = false;
  int32_t acceptMinute = 0;
  int32_t rejections = 0;
};

inline void setOutcome(Cell& cell, const CellOutcome& outcome) {
  cell.solved = outcome.solved ? 1 : 0;
  cell.rejectCount = outcome.rejections;
  cell.acceptMinute = outcome.solved ? outcome.acceptMinute : outcome.rejections > 0 ? 0 : -1;
  cell.pending = 0;
}

// What the order compares of a team besides its name.
struct TeamTotals {
  int32_t solvedCount = 0;
  int32_t penalty = 0;
  int32_t lastAccept = -1;  // the scored minute of the last acceptance; -1 with none
};

// A team's totals as they are summed: the penalty in 64 bits, so that absurd inputs
// (thousands of problems accepted at the largest times) cannot overflow; totals() clamps it
// to the int range, and every penalty that fits is exact.
struct TeamScore {
  int32_t solvedCount = 0;
  int64_t penalty = 0;
  int32_t lastAccept = -1;
  TeamTotals totals() const {
    return {solvedCount, static_cast<int32_t>(std::clamp<int64_t>(penalty, INT32_MIN, INT32_MAX)),
            lastAccept};
  }
};

// The penalty a solved cell adds: its minute, and the rules' penalty for each rejection
// before it.
inline int64_t solvedPenalty(int32_t acceptMinute, int32_t rejections, int64_t perRejection) {
  return acceptMinute + perRejection * rejections;
}

// Adds a solved cell to a team's score.
inline void addSolved(TeamScore& score, const Cell& cell, const Rules& rules) {
  ++score.solvedCount;
  score.penalty += solvedPenalty(cell.acceptMinute, cell.rejectCount, rules.penaltyPerRejection);
  score.lastAccept = std::max(score.lastAccept, cell.acceptMinute);
}

// A team's score from its cells.
TeamScore scoreCells(const Cell* cells, size_t problems, const Rules& rules);

// The first solve of a problem: the earliest counted acceptance, on equal times the one
// earlier among the runs.
struct FirstSolve {
  bool present = false;
  uint32_t team = 0;
  int32_t time = 0;  // seconds
  uint32_t run = 0;
};

inline bool solvesEarlier(int32_t time, uint32_t run, const FirstSolve& than) {
  return !than.present || time < than.time || (time == than.time && run < than.run);
}

// Keeps in `first` the earlier of it and the solve of `team` by `run` at `time`.
inline void keepFirst(FirstSolve& first, uint32_t team, int32_t time, uint32_t run) {
  if (solvesEarlier(time, run, first)) first = FirstSolve{true, team, time, run};
}

// A run as a team's replay reads it (ContestIndex keeps each user id's): its place among the
// contest's runs with its effect in the high bits, its problem, and an acceptance's minute.
struct ScoredRun {
  static constexpr uint32_t kAccepted = uint32_t{1} << 31;
  static constexpr uint32_t kPending = uint32_t{1} << 30;
  static constexpr uint32_t kPositionMask = kPending - 1;

  uint32_t tagged;  // position | kAccepted or kPending (neither: a rejection)
  int32_t problem;  // within 0..problemCount-1
  // The minute an acceptance scores at, or a run whose outcome is not known would; 0 for a
  // rejection, which is what a rejection leaves in a cell.
  int32_t acceptMinute;

  uint32_t position() const { return tagged & kPositionMask; }
  RunEffect effect() const {
    return (tagged & kAccepted) != 0  ? RunEffect::kAcceptance
           : (tagged & kPending) != 0 ? RunEffect::kPending
                                      : RunEffect::kRejection;
  }
};

// What replaying one team's runs leaves beside its cells.
struct TeamReplay {
  TeamScore score;
  int64_t lastSubmission = -1;  // the position of its last counted run; -1 with none
  int64_t lastSuccess = -1;     // of its last counted acceptance
  bool pending = false;         // a cell is left pending
};

// Replays a team's runs, [begin, end) in position order, those before position `applied`,
// onto `cells` (problemCount of them), which are reset first.
TeamReplay replayTeam(Cell* cells, size_t problems, const ScoredRun* begin, const ScoredRun* end,
                      uint32_t applied, const Rules& rules);

// The team's best case: its score with every pending cell solved at its first run whose
// outcome is not known (with the rejections counted before it), the runs before `applied`.
TeamScore bestCaseScore(Cell* scratch, size_t problems, const ScoredRun* begin,
                        const ScoredRun* end, uint32_t applied, const Rules& rules);

// Replays a team's runs, [begin, end) in position order, those before position `applied`,
// onto `cells`, which are reset first, calling `onSolve(position, score)` after each
// acceptance that counts with the team's score as it then stands. Returns the team's score
// at the end.
template <class OnSolve>
TeamScore replaySolves(Cell* cells, size_t problems, const ScoredRun* run, const ScoredRun* end,
                       uint32_t applied, const Rules& rules, const OnSolve& onSolve) {
  std::fill(cells, cells + problems, Cell{});
  TeamScore score;
  for (; run != end && run->position() < applied; ++run) {
    Cell& cell = cells[run->problem];
    const RunEffect effect = run->effect();
    if (applyRun(cell, effect, run->acceptMinute) && effect == RunEffect::kAcceptance) {
      addSolved(score, cell, rules);
      onSolve(run->position(), score);
    }
  }
  return score;
}

#endif  // STANDINGS_STANDINGS_SCORING_H_
