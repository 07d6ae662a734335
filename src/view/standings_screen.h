// The standings screen, drawn whole at every step: contest name, the last accepted and last
// counted submission, the ranked table in colour, and the footer.
#ifndef STANDINGS_VIEW_STANDINGS_SCREEN_H_
#define STANDINGS_VIEW_STANDINGS_SCREEN_H_

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "standings/standings.h"
#include "view/screen_stream.h"

// A line of its own in the place of a summary line: fixed words, and texts of the contest
// (team names), which are shown by the output's printable rule.
struct TextPiece {
  std::string text;
  bool fromContest = false;
};
using SummaryLine = std::vector<TextPiece>;

struct BoardView;

// What of the screen is drawn, and how the rows are laid out.
struct ScreenLayout {
  // The team rows drawn, from the sorted teams: every row by default. Each keeps its
  // competition rank.
  size_t firstRow = 0;
  size_t rowCount = std::numeric_limits<size_t>::max();
  // 0: a name is followed by spaces up to 23 columns, or by one space when it is longer, as
  // on files and pipes. Otherwise the names line up: each takes exactly this many columns
  // (padded, or cut with a mark) and one space, and the header's letters move to match.
  size_t nameColumns = 0;
  // Two lines in place of the last success and the last submission (a ceremony's); null:
  // those.
  const SummaryLine* summaryLines = nullptr;
  // The full-screen view's board (board_view.h), which replaces the layout above from the
  // header to the footer line; null on files and pipes.
  const BoardView* board = nullptr;
};

// Begins a new screen and writes the standings from the top, then flushes. Leaves grey in
// force. Stops at once when the output has failed. Changes neither the contest nor the
// standings.
void drawStandings(const Contest& contest, const Standings& standings, ScreenStream& out,
                   const ScreenLayout& layout = {});

// The name columns of the lined-up layout for the contest's teams: the widest name as
// `charset` shows it, at least 22 and at most 40.
size_t alignedNameColumns(const Contest& contest, const Charset& charset);

#endif  // STANDINGS_VIEW_STANDINGS_SCREEN_H_
