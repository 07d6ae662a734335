// The replay's cursor: the leading runs of the contest applied, and the engine's standings
// after them. Steps go a run at a time, minute jumps to a minute's edge, and play a contest
// minute a beat (every 250 ms at x1).
#ifndef STANDINGS_APP_RUN_CURSOR_H_
#define STANDINGS_APP_RUN_CURSOR_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/board_cursor.h"
#include "contest/contest.h"
#include "standings/standings_engine.h"

class RunCursor : public BoardCursor {
 public:
  // From where `engine` stands; both must outlive the cursor.
  RunCursor(const Contest& contest, StandingsEngine& engine);

  // The runs applied, as the moves and beats left them (the board follows on settle()):
  // within 0 and the number of runs.
  int32_t position() const { return cursor_; }

  bool move(Command command) override;
  bool readyToPlay(ViewState& view) override;
  // One contest minute further; past the contest's length, straight on to the next run's.
  Reaction beat(ViewState& view) override;
  int beatMs(const ViewState& view, bool afterBeat) override;
  void settle() override;
  const Standings& standings() override;
  int64_t boldTeam() override;
  std::vector<std::string> clock() override;
  KeyHelp keyHelp() const override { return KeyHelp::kReplay; }

 private:
  const Contest& contest_;
  StandingsEngine& engine_;
  int32_t cursor_;
};

#endif  // STANDINGS_APP_RUN_CURSOR_H_
