// What a key does to the replay: the run cursor, the table's scroll offset and play. Pure
// functions of the key, the runs and the view, so that every platform's loop shares them and
// a table of cases tests them. The ceremony's cursor moves over reveal steps by the same
// keys (CursorMoves).
#ifndef STANDINGS_APP_CONTROLLER_H_
#define STANDINGS_APP_CONTROLLER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/key.h"
#include "contest/contest.h"

enum class Command {
  kNone,  // a key that means nothing here
  kQuit,
  kStepForward,
  kStepBack,
  kToStart,
  kToEnd,
  kMinuteForward,
  kMinuteBack,
  kRowUp,
  kRowDown,
  kPageUp,
  kPageDown,
  kFirstPage,
  kLastPage,
  kPlay,
  kFaster,
  kSlower,
  kFind,             // opens the find prompt (find_prompt.h), in the full-screen view only
  kFindNext,         // the next team whose name holds the text found last
  kFindPrevious,     // the previous one
  kQuitInView,       // q: ends like Esc in the full-screen view; nothing on a pipe
  kHelp,             // the key help over the board, until the next key
  kColumnLeft,       // the problem columns scrolled sideways by one
  kColumnRight,
  kColumnPageLeft,   // and by a window's width of them
  kColumnPageRight,
};

// What `key` asks for. The letters M and K step like the arrows, n and N find again; every
// other letter, and every key not bound, means nothing.
Command commandForKey(const Key& key);

// What the view adds to the run cursor.
struct ViewState {
  size_t offset = 0;  // the first team row shown when the table does not fit the window
  bool playing = false;
  int speed = 0;           // play goes 2^speed times as fast as a minute per 250 ms
  int64_t playMinute = 0;  // the contest minute that play has reached
  size_t firstProblem = 0;  // the first problem column shown when they do not all fit
  bool help = false;        // the key help is shown
};

// What the output allows.
struct ViewLimits {
  bool scrolls = false;  // the table is cut to a window, so the scroll keys mean something
  bool plays = false;    // keys come from a person at a terminal: there is time to play in
  size_t teams = 0;
  size_t pageRows = 0;  // team rows in the window
  size_t pageProblems = 0;      // problem columns in the window
  size_t lastFirstProblem = 0;  // the first problem column of their last page
};

struct Reaction {
  bool quit = false;
  bool recompute = false;  // the cursor was set, even to where it was: recompute and draw
  bool redraw = false;     // only the view changed: draw again
};

// Where the keys that move a cursor take it: over the runs (the replay), over the reveal
// steps (the ceremony).
class CursorMoves {
 public:
  // A step, a jump to either end or a minute jump. True when the cursor was set, even to
  // where it was (a step at the end): the board is made and drawn again. False for a move
  // that means nothing to this cursor.
  virtual bool move(Command command) = 0;
  // Makes ready to play from where the cursor is; false when nothing is left to play.
  virtual bool readyToPlay(ViewState& view) = 0;

 protected:
  ~CursorMoves() = default;
};

// Applies `command`. Any key but + and - stops play first, and a key that means nothing only
// stops it. While the key help shows, a key only closes it.
Reaction applyCommand(Command command, CursorMoves& moves, ViewState& view,
                      const ViewLimits& limits);

// The replay's: `cursor` stays within 0 and the number of runs.
Reaction applyCommand(Command command, const RunList& runs, int32_t& cursor, ViewState& view,
                      const ViewLimits& limits);

// One beat of play: one contest minute further. Play ends at the last run.
Reaction playTick(const RunList& runs, int32_t contestDuration, int32_t& cursor, ViewState& view);

// The time between two beats of play.
int playIntervalMs(const ViewState& view);

// A few words on play for the screen ("playing x4"); empty when not playing.
std::string playHint(const ViewState& view);

// True for the keys that scroll the table by hand.
bool scrollsByHand(Command command);

// The offsets, of the rows and of the problem columns, held within 0 and their last page.
void clampOffset(ViewState& view, const ViewLimits& limits);

#endif  // STANDINGS_APP_CONTROLLER_H_
