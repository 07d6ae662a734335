/*
 * Moves a Reveal step by step on the viewer's commands and timed beats, and deals the cards the
 * full-screen view shows after a step. A step that names awards deals one card per medalled team;
 * the step that reaches the end, or End itself, adds the list of every award. While cards remain,
 * a beat turns to the next card instead of revealing another result. Medal colours are worked out
 * again only when the reveal's step changes.
 */
#include "app/reveal_cursor.h"

#include <algorithm>

#include "app/follow.h"
#include "view/award_list.h"
#include "view/ceremony_lines.h"

namespace {

// The beat at speed 0; each speed step halves it, each step below 0 doubles it.
constexpr int kRevealBeatMs = 1000;
// A card stays this long in play, to be read out.
constexpr int kCardMs = 3000;

}  // namespace

RevealCursor::RevealCursor(const Contest& contest, Reveal& reveal, std::string boardName)
    : contest_(contest), reveal_(reveal), boardName_(std::move(boardName)) {
  // With no steps the frozen board is already the end, so only the award list is dealt.
  if (reveal_.stepCount() == 0) deal(false, true);
}

void RevealCursor::deal(bool stepped, bool list) {
  cards_.clear();
  card_ = 0;
  if (stepped) cards_ = stepCards(contest_, reveal_.stepAwards(), reveal_.standings());
  if (list) cards_.push_back(awardListCard(contest_, reveal_.standings(), reveal_.awardsSoFar()));
}

bool RevealCursor::move(Command command) {
  switch (command) {
    case Command::kStepForward: {
      const bool stepped = reveal_.forward();
      // A forward step at the end moves nothing and deals nothing; the list comes only with the
      // step that reaches the end.
      deal(stepped, stepped && reveal_.atEnd());
      return true;
    }
    case Command::kStepBack:
      reveal_.back();
      deal(false, false);
      return true;
    case Command::kToStart:
      reveal_.toStart();
      deal(false, false);
      return true;
    case Command::kToEnd:
      reveal_.toEnd();
      deal(false, true);
      return true;
    default:
      return false;
  }
}

bool RevealCursor::readyToPlay(ViewState& /*view*/) { return !reveal_.atEnd(); }

Reaction RevealCursor::beat(ViewState& view) {
  Reaction reaction;
  if (!view.playing) return reaction;
  if (card() != nullptr) {
    nextCard();
    reaction.redraw = true;
  } else {
    // No card is left to show, so the reveal moves on; recompute only when it actually moved.
    reaction.recompute = reveal_.forward();
    deal(reaction.recompute, reaction.recompute && reveal_.atEnd());
  }
  // Play ends at the end, on the list of awards once the last step's cards were shown.
  if (reveal_.atEnd() && card_ + 1 >= cards_.size()) {
    view.playing = false;
    reaction.redraw = true;
  }
  return reaction;
}

int RevealCursor::beatMs(const ViewState& view, bool afterBeat) {
  // Example: speed 2 gives 1000 >> 2 = 250 ms; speed -1 gives 1000 << 1 = 2000 ms.
  const int beat = view.speed < 0 ? kRevealBeatMs << -view.speed : kRevealBeatMs >> view.speed;
  // For the room to cheer.
  return afterBeat && card() != nullptr ? std::max(kCardMs, beat) : beat;
}

const SummaryLine* RevealCursor::summaryLines(size_t columns, const Charset* charset) {
  lines_ = ceremonyLines(contest_, reveal_, reveal_.standings(), columns, charset);
  return lines_.data();
}

const Card* RevealCursor::card() { return card_ < cards_.size() ? &cards_[card_] : nullptr; }

void RevealCursor::nextCard() {
  if (card_ < cards_.size()) ++card_;
}

const std::vector<Medal>* RevealCursor::medals() {
  // medalsStep_ starts at SIZE_MAX, so the first call always computes.
  if (medalsStep_ != reveal_.step()) {
    medalsStep_ = reveal_.step();
    medals_.assign(contest_.teams.size(), Medal::kNone);
    for (const Award& award : reveal_.awardsSoFar()) {
      Medal medal = Medal::kNone;
      switch (award.kind) {
        case AwardKind::kGold:
          medal = Medal::kGold;
          break;
        case AwardKind::kSilver:
          medal = Medal::kSilver;
          break;
        case AwardKind::kBronze:
          medal = Medal::kBronze;
          break;
        default:
          continue;
      }
      // Awards for a team outside the contest's list are ignored.
      if (award.team < medals_.size()) medals_[award.team] = medal;
    }
  }
  return &medals_;
}

int64_t RevealCursor::boldTeam() {
  const std::optional<Reveal::Step> step = reveal_.lastStep();
  // -1 before any step, so no team is bold.
  return step ? int64_t{step->team} : -1;
}

std::vector<std::string> RevealCursor::clock() { return ceremonyClock(reveal_); }

std::optional<size_t> RevealCursor::followedOffset(const ViewLimits& limits) {
  size_t first = reveal_.focusRow();
  size_t last = first;
  if (const std::optional<Reveal::Step> step = reveal_.lastStep()) {
    // Example: focus row 10, last step's row 4, 20 rows a page: 6 < 20, so the rows span 4 to 10
    // and the page centres on 7.
    if (std::max(first, step->rowTo) - std::min(first, step->rowTo) < limits.pageRows) {
      first = std::min(first, step->rowTo);
      last = std::max(last, step->rowTo);
    }
  }
  return followOffset(first + (last - first) / 2, limits.teams, limits.pageRows);
}
