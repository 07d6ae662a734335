// The replay: the loop that reads the keys, moves the run cursor and the view, and draws. A
// ceremony goes through the same loop with the reveal as its cursor (BoardCursor).
//
// To a file or pipe (and a terminal that cannot move its cursor) every key that steps or
// jumps writes one whole screen, as the replay always did. In the full-screen view the keys
// already waiting are all applied before one frame shows them all, so keys never queue up
// behind frames nobody would see; the table scrolls, Space plays the contest, and `/` finds
// a team for the view to follow.
#ifndef STANDINGS_APP_REPLAY_H_
#define STANDINGS_APP_REPLAY_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/controller.h"
#include "console/console.h"
#include "contest/contest.h"
#include "standings/standings_engine.h"
#include "view/key_help.h"
#include "view/standings_screen.h"

// What the loop moves through and shows: the runs of the contest (the replay) or the reveal
// steps of a ceremony (ceremony.h). The loop reads the keys, gathers what they ask for, keeps
// the beat of play and draws; what a key or a beat does to the position, and the board there,
// are the cursor's.
class BoardCursor {
 public:
  virtual ~BoardCursor() = default;

  // What `command` does to the position and the view.
  virtual Reaction apply(Command command, ViewState& view, const ViewLimits& limits) = 0;
  // One beat of play.
  virtual Reaction beat(ViewState& view) = 0;
  // The time to the next beat, asked as play starts or changes pace and after each beat.
  virtual int beatIntervalMs(const ViewState& view) = 0;
  // Makes the board at the position the keys and beats since the last drawing left.
  virtual void settle() = 0;
  virtual const Standings& standings() = 0;
  // Two lines in place of the last success and the last submission; null: those.
  virtual const SummaryLine* summaryLines() { return nullptr; }
  // Before a frame of the full-screen view, unless a team found is followed: the scroll
  // offset for what the cursor keeps in sight. The replay keeps it where the keys put it.
  virtual void follow(ViewState& /*view*/, const ViewLimits& /*limits*/) {}
  // The team whose name the full-screen view shows in bold (the last one a run or a result
  // changed); -1: none.
  virtual int64_t boldTeam() = 0;
  // Where the cursor stands, for the footer line of the full-screen view (BoardView::clock).
  virtual std::vector<std::string> clock() = 0;
  virtual KeyHelp keyHelp() const { return KeyHelp::kReplay; }
};

// Draws the board where the cursor stands, then moves it by the keys until Esc or the end
// of the input. `notice` and `follow` as for runReplay.
void runKeyLoop(const Contest& contest, BoardCursor& position, ConsoleIo& console,
                const std::string& notice = std::string(), std::string_view follow = {});

// Draws the engine's standings as they are, then replays until Esc or the end of the input.
// `notice` (a few words: the run log was cut short) stands in the full-screen view's credit
// line until the first key. The full-screen view follows the first team whose name contains
// `follow`, if any does (find_prompt.h); an empty text follows none.
void runReplay(const Contest& contest, StandingsEngine& engine, ConsoleIo& console,
               const std::string& notice = std::string(), std::string_view follow = {});

#endif  // STANDINGS_APP_REPLAY_H_
