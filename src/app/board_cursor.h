// What the key loop moves through and shows: a cursor over the contest (the replay's runs,
// run_cursor.h; a ceremony's reveal steps, reveal_cursor.h) and the board where it stands.
// The keys (keys.h) move it; the loop (key_loop.h) reads them, keeps the beat of play and
// draws. A cursor does no I/O, so that tables of cases test it.
#ifndef STANDINGS_APP_BOARD_CURSOR_H_
#define STANDINGS_APP_BOARD_CURSOR_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/keys.h"
#include "standings/possible_ranks.h"
#include "standings/awards.h"
#include "standings/standings.h"
#include "text/charset.h"
#include "view/award_card.h"
#include "view/standings_screen.h"

// A position in the contest that the keys and play move, and the board there.
class BoardCursor {
 public:
  virtual ~BoardCursor() = default;

  // A step, a jump to either end or a minute jump. True when the position was set, even to
  // where it was (a step at the end): the board is made and drawn again. False for a move
  // that means nothing to this cursor.
  virtual bool move(Command command) = 0;
  // Makes ready to play from where the position is; false when nothing is left to play.
  virtual bool readyToPlay(ViewState& view) = 0;
  // One beat of play: the position moves on; at the end play stops (and the view is drawn
  // again for it).
  virtual Reaction beat(ViewState& view) = 0;
  // The time to the next beat: as play starts or changes pace, and after a beat
  // (`afterBeat`), when what the beat showed may be held longer.
  virtual int beatMs(const ViewState& view, bool afterBeat) = 0;

  // Makes the board at the position the moves and beats since the last drawing left.
  virtual void settle() = 0;
  virtual const Standings& standings() = 0;
  // Two lines in place of the last success and the last submission; null: those. They fit
  // `columns` (the full-screen view's window, whose texts `charset` shows; 0 on files and
  // pipes, where they are whole).
  virtual const SummaryLine* summaryLines(size_t /*columns*/, const Charset* /*charset*/) {
    return nullptr;
  }
  // A card shown over the board of the full-screen view until the next key (a ceremony's
  // awards, award_card.h); null: none. Files and pipes show no card.
  virtual const Card* card() { return nullptr; }
  // The next key came, or the beat of play after a card: the next card, or none.
  virtual void nextCard() {}
  // By team: the medal whose colour its rank cell takes in the full-screen view; null: none.
  virtual const std::vector<Medal>* medals() { return nullptr; }
  // The team whose name the full-screen view shows in bold (the last one a move changed);
  // -1: none.
  virtual int64_t boldTeam() = 0;
  // Where the position stands, for the footer line of the full-screen view
  // (BoardView::clock).
  virtual std::vector<std::string> clock() = 0;
  // What the footer line says after the minute figures (BoardView::afterClock): how far a
  // feed reaches, the state of a contest followed live; none by default.
  virtual std::vector<std::string> afterClock() { return {}; }
  // The board's name the view's title adds (a group's); empty for every team.
  virtual std::string boardName() { return std::string(); }
  // Each row's best and worst possible final rank on the board as it stands, were every
  // result not known yet to come out either way (possible_ranks.h). By row.
  virtual std::vector<RankRange> possibleRanks() = 0;
  virtual KeyHelp keyHelp() const = 0;
  // The scroll offset that keeps in sight what the cursor follows, for a view that follows
  // it (followsAfter); none: the view stays where the keys put it.
  virtual std::optional<size_t> followedOffset(const ViewLimits& /*limits*/) {
    return std::nullopt;
  }
  // The contest itself changed (a contest followed as it runs; the console was woken):
  // recompute to make the board anew where the runs changed, redraw for what is only told.
  virtual Reaction refresh() { return {}; }
  // A few words that came with what changed (a file read again from its start), for the
  // view to show until the next key; empty for none.
  virtual std::string takeNotice() { return {}; }
};

#endif  // STANDINGS_APP_BOARD_CURSOR_H_
