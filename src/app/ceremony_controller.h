// What the keys and play do in a ceremony: the replay's keys, over the reveal steps instead
// of the runs, and a view that follows the reveal up the board. Pure functions of the reveal
// and the view, so that a table of cases tests them.
#ifndef STANDINGS_APP_CEREMONY_CONTROLLER_H_
#define STANDINGS_APP_CEREMONY_CONTROLLER_H_

#include <cstddef>

#include "app/controller.h"
#include "standings/reveal.h"

// The reveal as applyCommand moves it: a step reveals the next result or takes the last one
// back (and at either end draws the board again, as the replay does), Home and End go to the
// frozen board and to every result out. Minute jumps mean nothing here.
class RevealMoves : public CursorMoves {
 public:
  explicit RevealMoves(Reveal& reveal) : reveal_(reveal) {}
  bool move(Command command) override;
  bool readyToPlay(ViewState& view) override;

 private:
  Reveal& reveal_;
};

// One beat of play: the next result. Play ends with the last one.
Reaction revealBeat(Reveal& reveal, ViewState& view);

// The time from one beat to the next: a second at x1, half as long at each speed up, and
// three times as long after a result that decided medals (`hold`), for the room to cheer.
int revealBeatMs(const ViewState& view, bool hold);

// Whether the view follows the reveal after `command` had `reaction`: a move of the reveal
// takes it up again, a scroll of the view leaves it where the user put it until then.
bool followsAfter(Command command, const Reaction& reaction, bool following);

// The scroll offset that keeps the reveal in sight, as a presenter would: the row revealed
// next in the middle of the page, or, where the row the last step's team now stands on fits
// on the page with it, the middle of the two; held within the first and the last page.
size_t revealOffset(const Reveal& reveal, const ViewLimits& limits);

#endif  // STANDINGS_APP_CEREMONY_CONTROLLER_H_
