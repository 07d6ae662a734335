// Every award a ceremony named, told at its end: over the full-screen view's board as a card
// (award_card.h), and after the last screen on files and pipes. One line an award and its
// teams, the most prized first (awardPrecedence): "Winner: Alpha", "Gold medal: Alpha,
// Beta", "North America champion: Gamma", "First to solve C: Beta". A medal's teams stand in
// the order of the board, first solves by problem, champions by group.
#ifndef STANDINGS_VIEW_AWARD_LIST_H_
#define STANDINGS_VIEW_AWARD_LIST_H_

#include <vector>

#include "contest/contest.h"
#include "standings/awards.h"
#include "standings/standings.h"
#include "view/award_card.h"
#include "view/screen_stream.h"

// The lines of the list: an award's title in its colour, then its teams. `board` orders the
// teams of an award (the ceremony's last board); teams it does not list come after, in the
// contest's order.
std::vector<CardLine> awardListLines(const Contest& contest, const Standings& board,
                                     const std::vector<Award>& awards);

// The list as a card: "Awards" above the lines, or "No awards" alone.
Card awardListCard(const Contest& contest, const Standings& board,
                   const std::vector<Award>& awards);

// The list as files and pipes have it after the last screen: a blank line, "Awards", a rule
// as the screen's, then each line after a space (no colours).
void writeAwardList(const Contest& contest, const Standings& board,
                    const std::vector<Award>& awards, ScreenStream& out);

#endif  // STANDINGS_VIEW_AWARD_LIST_H_
