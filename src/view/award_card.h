// The cards of a ceremony, drawn over the full-screen view's board until the next key: a
// team's card for the awards one step gave it (its name, its organisation's formal name and
// country, the awards), and the list of every award at the end (award_list.h). A card is
// texts first, so that tables of cases test what it says; its box is drawn for a window
// apart, its lines wrapped at words and, where the window is too low for them, shown a page
// at a time.
#ifndef STANDINGS_VIEW_AWARD_CARD_H_
#define STANDINGS_VIEW_AWARD_CARD_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "contest/contest.h"
#include "standings/awards.h"
#include "standings/standings.h"
#include "text/charset.h"
#include "text/frame.h"

// A text of a card in one colour: fixed words, or a text of the contest (a name), which is
// shown by the output's printable rule.
struct CardPiece {
  std::string text;
  bool fromContest = false;
  Colour colour = Colour::kGrey;
};
using CardLine = std::vector<CardPiece>;

struct Card {
  // The first line is the card's heading, on every page of it; an empty line is a gap.
  std::vector<CardLine> lines;
  bool centred = true;  // the lines under the heading too (a team's card), or from the left
};

// How an award is told on a card and in the list: its title ("Gold medal", "First to solve
// C", "North America champion") as pieces, the problem's label and the group's name being
// texts of the contest; in its medal's colour (the winner gold, a first solve on the first
// solve's background, a champion yellow).
CardLine awardTitleLine(const Contest& contest, const Award& award);

// Where awards stand when told together, the most prized first: the winner, gold, silver,
// bronze, a group's champion, a first solve. Awards of one kind keep their order.
int awardPrecedence(AwardKind kind);

// The card of `team` for `awards` (those of the team among them; the others are passed
// over): its name in bold; its organisation's formal name (its name where it has none) and
// its country, each on a line of its own where the contest gives them; a gap; each award.
Card awardCard(const Contest& contest, uint32_t team, const std::vector<Award>& awards);

// The cards of one step's awards: one a team, the least prized first and the winner's last,
// so that the room hears the medals from the lowest up: by each team's most prized award
// (awardPrecedence), and among teams alike from the lowest row of `board` (the board as the
// step left it) up.
std::vector<Card> stepCards(const Contest& contest, const std::vector<Award>& awards,
                            const Standings& board);

// The text of each line of a card, as a test reads it: the pieces joined.
std::vector<std::string> cardTexts(const Card& card);

// The pages `card` takes in `window`.
size_t cardPages(const Card& card, Window window, const Charset& charset);

// Draws page `page` (from 0, held within the last) of `card` in a box in the middle of
// `frame` (lines cut to `window` by cutToWindow), over what the frame shows there; lines too
// wide for the window are wrapped at words. A page that is not the last says so at its foot.
// The box is drawn with line characters where `charset` shows UTF-8, else with + - |.
void overlayCard(std::vector<ScreenLine>& frame, Window window, const Charset& charset,
                 const Card& card, size_t page);

#endif  // STANDINGS_VIEW_AWARD_CARD_H_
