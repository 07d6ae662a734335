// The ceremony's cursor: the reveal's steps, over the replay's keys. A step reveals the next
// result or takes the last one back, Home and End go to the frozen board and to every result
// out; minute jumps mean nothing here. Play reveals a result a second, and holds the board
// three times as long after one that decided medals. The two lines under the title tell each
// result and the medals it decided, and the view follows the reveal up the board.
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
  // teams the reveal's board holds, for the view's title; empty for every team.
  RevealCursor(const Contest& contest, Reveal& reveal, std::string boardName = std::string())
      : contest_(contest), reveal_(reveal), boardName_(std::move(boardName)) {}

  // A step at either end draws the board again, as the replay's does.
  bool move(Command command) override;
  bool readyToPlay(ViewState& view) override;
  // The next result; play ends with the last one.
  Reaction beat(ViewState& view) override;
  int beatMs(const ViewState& view, bool afterBeat) override;
  // Each move of the reveal is made at once.
  void settle() override {}
  const Standings& standings() override { return reveal_.standings(); }
  const SummaryLine* summaryLines() override;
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
  std::array<SummaryLine, 2> lines_;
};

#endif  // STANDINGS_APP_REVEAL_CURSOR_H_
