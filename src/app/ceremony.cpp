#include "app/ceremony.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/ceremony_controller.h"
#include "app/replay.h"
#include "view/ceremony_lines.h"

namespace {

// The ceremony's cursor: the reveal's steps, and a view that follows the reveal up the board
// until the user scrolls, and again from the next step on.
class RevealCursor : public BoardCursor {
 public:
  RevealCursor(const Contest& contest, Reveal& reveal)
      : contest_(contest), reveal_(reveal), moves_(reveal) {}

  Reaction apply(Command command, ViewState& view, const ViewLimits& limits) override {
    const Reaction reaction = applyCommand(command, moves_, view, limits);
    following_ = followsAfter(command, reaction, following_);
    afterBeat_ = false;
    return reaction;
  }
  Reaction beat(ViewState& view) override {
    afterBeat_ = true;
    following_ = true;
    return revealBeat(reveal_, view);
  }
  int beatIntervalMs(const ViewState& view) override {
    return revealBeatMs(view,
                        afterBeat_ && stepNamedMedals(contest_, reveal_, reveal_.standings()));
  }
  // Each move of the reveal is made at once.
  void settle() override {}
  const Standings& standings() override { return reveal_.standings(); }
  const SummaryLine* summaryLines() override {
    lines_ = ceremonyLines(contest_, reveal_, reveal_.standings());
    return lines_.data();
  }
  int64_t boldTeam() override {
    const std::optional<Reveal::Step> step = reveal_.lastStep();
    return step ? int64_t{step->team} : -1;
  }
  std::vector<std::string> clock() override { return ceremonyClock(reveal_); }
  KeyHelp keyHelp() const override { return KeyHelp::kCeremony; }
  void follow(ViewState& view, const ViewLimits& limits) override {
    if (following_) view.offset = revealOffset(reveal_, limits);
  }

 private:
  const Contest& contest_;
  Reveal& reveal_;
  RevealMoves moves_;
  bool following_ = true;
  bool afterBeat_ = false;  // the last thing that moved the reveal was a beat of play
  std::array<SummaryLine, 2> lines_;
};

}  // namespace

void runCeremony(const Contest& contest, Reveal& reveal, ConsoleIo& console,
                 const std::string& notice, std::string_view follow) {
  RevealCursor cursor(contest, reveal);
  runKeyLoop(contest, cursor, console, notice, follow);
}
