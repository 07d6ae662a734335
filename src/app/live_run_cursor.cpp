/*
 * Puts a RunCursor over a LiveFeed's growing contest and forwards the view's keys and beats to it.
 * refresh is where the feed comes in: LiveEngine updates the engine, and the feed's notes are
 * collected. When the engine is remade, refresh builds a new RunCursor over it. clock adds to the
 * footer the count of unapplied runs and the state words.
 */
#include "app/live_run_cursor.h"

#include <algorithm>

#include "app/navigation.h"
#include "text/text_format.h"
#include "view/board_view.h"

LiveRunCursor::LiveRunCursor(LiveFeed& live) : live_(live), engine_(live) {
  runs_ = std::make_unique<RunCursor>(live_.contest(), engine_.engine());
}

Reaction LiveRunCursor::refresh() {
  const Contest& contest = live_.contest();
  // Taken before the update, which can add runs and raise lastCursor, so a cursor that was at the
  // last run still counts as at the end.
  const bool atEnd = runs_->position() >= lastCursor(contest.runs);
  const FeedFollower::Update update =
      engine_.update(atEnd ? INT32_MAX : std::max(runs_->position(), 0));
  for (std::string& note : live_.takeNotes()) notes_.push_back(std::move(note));
  Reaction reaction;
  reaction.redraw = true;  // the footer's state may have changed
  if (update.remade) {
    // The old RunCursor was built on the engine that was replaced, so a fresh one is made over the
    // new engine.
    runs_ = std::make_unique<RunCursor>(contest, engine_.engine());
    reaction.recompute = true;
    reaction.remade = true;
    return reaction;
  }
  // Only a cursor that was at the end follows the new runs.
  if (atEnd && update.runsAdded) runs_->move(Command::kToEnd);
  reaction.recompute = update.any();
  return reaction;
}

std::string LiveRunCursor::takeNotice() {
  // Only the newest note is returned, once: with 3 notes and 1 shown, notes_[2] comes back and the
  // second is never shown.
  if (shownNotes_ == notes_.size()) return {};
  shownNotes_ = notes_.size();
  return notes_.back();
}

std::string LiveRunCursor::stateWords() const {
  const std::string reading = live_.statusText();
  // The reading's trouble first: the contest's state is as it was.
  if (reading.rfind("reconnecting", 0) == 0 || reading.rfind("stopped", 0) == 0 ||
      reading == "connecting") {
    return reading;
  }
  const ContestProgress& progress = live_.contest().progress;
  if (live_.final()) return "final";
  if (progress.ended) return "ended";
  if (progress.frozenAt && !progress.thawed) return "frozen";
  // A reading that says "ended" still shows "ended" while the contest's own progress has not
  // ended.
  return reading == "ended" ? "ended" : "live";
}

std::vector<std::string> LiveRunCursor::clock() {
  std::vector<std::string> words = runs_->clock();
  const size_t runs = live_.contest().runs.size();
  const auto at = static_cast<size_t>(std::max(runs_->position(), 0));
  // Before "minute", which stands right before the figures.
  auto place = words.empty() ? words.end() : words.end() - 1;
  // insert returns the new element, so +1 puts the state words after "N new": with 12 runs and the
  // cursor at 9, the words end "3 new", state, then the last word.
  if (at < runs) place = words.insert(place, groupedDigits(runs - at) + " new") + 1;
  words.insert(place, stateWords());
  return words;
}
