// The ceremony's cursor: the reveal's steps, over the replay's keys. A step reveals the next
// result or takes the last one back, Home and End go to the frozen board and to every result
// out; minute jumps mean nothing here. The two lines under the title tell each result and the
// awards it named, and the view follows the reveal up the board.
//
// In the full-screen view a step that names awards deals a card for each team it names them
// for (award_card.h), shown in turn, a key each; the step that reveals the last result deals
// the list of every award after them (award_list.h), and so does End. Play reveals a result
// a second, stops three seconds on each card (longer only where a beat is), and ends on the
// list. A medallist's rank keeps its medal's colour from the step that named it.
#ifndef STANDINGS_APP_REVEAL_CURSOR_H_
#define STANDINGS_APP_REVEAL_CURSOR_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/board_cursor.h"
#include "contest/contest.h"
#include "standings/reveal.h"
#include "view/standings_screen.h"

class RevealCursor : public BoardCursor {
 public:
  // From where `reveal` stands; both must outlive the cursor. `boardName`: the group whose
  // teams the reveal's board holds, for the view's title; empty for every team. With nothing
  // to reveal the frozen board is the end, and its list of awards is dealt at once.
  RevealCursor(const Contest& contest, Reveal& reveal, std::string boardName = std::string());

  // A step at either end draws the board again, as the replay's does.
  bool move(Command command) override;
  bool readyToPlay(ViewState& view) override;
  // The next result; play ends with the last one.
  Reaction beat(ViewState& view) override;
  int beatMs(const ViewState& view, bool afterBeat) override;
  // Each move of the reveal is made at once.
  void settle() override {}
  const Standings& standings() override { return reveal_.standings(); }
  const SummaryLine* summaryLines(size_t columns, const Charset* charset) override;
  const Card* card() override;
  void nextCard() override;
  const std::vector<Medal>* medals() override;
  int64_t boldTeam() override;
  std::vector<std::string> clock() override;
  std::string boardName() override { return boardName_; }
  std::vector<RankRange> possibleRanks() override { return reveal_.possibleRanks(); }
  KeyHelp keyHelp() const override { return KeyHelp::kCeremony; }
  // As a presenter would keep it: the row revealed next in the middle of the page, or, where
  // the row the last step's team now stands on fits on the page with it, the middle of the
  // two; held within the first and the last page.
  std::optional<size_t> followedOffset(const ViewLimits& limits) override;

 private:
  const Contest& contest_;
  Reveal& reveal_;
  const std::string boardName_;
  // Deals the cards of where the reveal now stands: the cards of the last step's awards
  // after a step forward (`stepped`), and the list of every award (`list`, at the end).
  void deal(bool stepped, bool list);

  std::array<SummaryLine, 2> lines_;
  std::vector<Card> cards_;
  size_t card_ = 0;  // the card shown; none past the last
  std::vector<Medal> medals_;
  size_t medalsStep_ = SIZE_MAX;  // the step they were worked out at
};

#endif  // STANDINGS_APP_REVEAL_CURSOR_H_
