// The keys of the key loop: what each key asks for, the words that tell it (in the key help
// over the board and in --help), and what it does to a cursor (board_cursor.h) and the view.
// One table holds the bindings and their help, so that a key is written once; the rest are
// pure functions of the key, the cursor and the view, so that tables of cases test them.
#ifndef STANDINGS_APP_KEYS_H_
#define STANDINGS_APP_KEYS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

class BoardCursor;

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

// Whose keys the help tells: a replay's steps go over submissions, a ceremony's over the
// results revealed, and a ceremony has no minute jumps.
enum class KeyHelp { kReplay, kCeremony };

// The key help's lines, shown in a box over the board (view/key_help.h): a title, then a line
// for each row of keys that does something there, with its words for that cursor.
const std::vector<std::string>& keyHelpLines(KeyHelp which);

// The keys' part of --help: a line or two for each key, ending in a line end.
std::string_view keysUsageText();

// What the view adds to the cursor.
struct ViewState {
  size_t offset = 0;  // the first team row shown when the table does not fit the window
  bool playing = false;
  int speed = 0;            // play goes 2^speed times as fast as at x1
  int64_t playMinute = 0;   // the contest minute that play has reached (the replay's)
  size_t firstProblem = 0;  // the first problem column shown when they do not all fit
  bool help = false;        // the key help is shown
};

// What the output allows.
struct ViewLimits {
  bool scrolls = false;  // the table is cut to a window, so the scroll keys mean something
  bool plays = false;    // keys come from a person at a terminal: there is time to play in
  size_t teams = 0;
  size_t pageRows = 0;          // team rows in the window
  size_t pageProblems = 0;      // problem columns in the window
  size_t lastFirstProblem = 0;  // the first problem column of their last page
};

struct Reaction {
  bool quit = false;
  bool recompute = false;  // the cursor was set, even to where it was: recompute and draw
  bool redraw = false;     // only the view changed: draw again
  bool remade = false;     // the contest was made anew: what the view measured of it is void
};

// Applies `command` to the cursor and the view. Any key but + and - stops play first, and a
// key that means nothing only stops it. While the key help shows, a key only closes it.
Reaction applyCommand(Command command, BoardCursor& cursor, ViewState& view,
                      const ViewLimits& limits);

// Whether the view follows the cursor (BoardCursor::followedOffset) after `command` had
// `reaction`: a move takes it up again, a scroll by hand leaves the view where the user put
// it until then.
bool followsAfter(Command command, const Reaction& reaction, bool following);

// A few words on play for the screen ("playing x4"); empty when not playing.
std::string playHint(const ViewState& view);

// True for the keys that scroll the table by hand.
bool scrollsByHand(Command command);

// The offsets, of the rows and of the problem columns, held within 0 and their last page.
void clampOffset(ViewState& view, const ViewLimits& limits);

#endif  // STANDINGS_APP_KEYS_H_
