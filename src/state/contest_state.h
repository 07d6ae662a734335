// The records of one contest and the one state object that every subsystem reads and writes.
//
// Loading fills the state once; every replay step then rewrites the per-problem cells, the
// totals, the two summaries and the footer minute from scratch, and every drawing reorders
// `teams`. Because of that reordering a team is always found by its `userId`, never by a
// remembered position.
#ifndef STANDINGS_STATE_CONTEST_STATE_H_
#define STANDINGS_STATE_CONTEST_STATE_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "input/runlog_stream.h"
#include "standings/runs_by_user.h"
#include "standings/team_index.h"
#include "state/run.h"
#include "state/team.h"

// Held by `lastSubmitTeam` and `lastSuccessTeam` while there is nothing to report. A team
// that is really named "-1" cannot be told apart from it.
inline constexpr char kNoneMarker[] = "-1";

inline constexpr size_t kLineBufferSize = 10000;

struct ContestState {
  explicit ContestState(RunlogStream stream) : runlogStream(std::move(stream)) {}

  RunlogStream runlogStream;
  std::array<char, kLineBufferSize> lineBuffer{};  // scratch for discarded line rests

  std::string contestName;
  int32_t contestDuration = 0;  // seconds

  TeamMemory teamMemory;  // the teams' names and cells; outlives `teams`
  TeamList teams;         // reordered in place by every drawing
  int32_t teamCount = 0;
  int32_t problemCount = 0;
  RunList runs;  // in run log order; never changed after loading

  int32_t cursor = 0;       // runs applied, 0..runs.size()
  int32_t shownMinute = 0;  // the contest minute in the footer

  // The last counted submission among the applied runs.
  std::string lastSubmitTeam;
  int32_t lastSubmitProblem = 0;
  int32_t lastSubmitTime = 0;
  std::string lastSubmitVerdict;
  int32_t lastSubmitTest = 0;  // written by counted rejections only

  // The last counted acceptance among the applied runs.
  std::string lastSuccessTeam;
  int32_t lastSuccessProblem = 0;
  int32_t lastSuccessTime = 0;
  std::string lastSuccessVerdict;

  // Lookup from user id to the first team in the current order of `teams`; rebuilt by every
  // recomputation, its storage kept from one step to the next.
  TeamIndex teamIndex;
  // The counted runs by user, which the recomputation replays team by team; built by the
  // first recomputation, as `runs` never change after loading.
  RunsByUser runsByUser;
};

#endif  // STANDINGS_STATE_CONTEST_STATE_H_
