#include "app/live_run_cursor.h"

#include <algorithm>

#include "app/navigation.h"
#include "standings/rules.h"
#include "text/text_format.h"
#include "view/board_view.h"

LiveRunCursor::LiveRunCursor(LiveFeed& live) : live_(live) {
  makeEngine(lastCursor(live_.contest().runs));
}

void LiveRunCursor::makeEngine(int32_t position) {
  const Contest& contest = live_.contest();
  engine_ = std::make_unique<StandingsEngine>(contest, rulesFor(contest));
  engine_->setStillRunning(!live_.final() && !contest.progress.ended);
  engine_->at(position);
  runs_ = std::make_unique<RunCursor>(contest, *engine_);
}

Reaction LiveRunCursor::refresh() {
  const Contest& contest = live_.contest();
  const int32_t before = lastCursor(contest.runs);
  const bool atEnd = runs_->position() >= before;
  const FeedFollower::Update update = live_.update();
  Reaction reaction;
  reaction.redraw = true;  // the footer's state may have changed
  if (update.remade) {
    const int32_t last = lastCursor(contest.runs);
    makeEngine(atEnd ? last : std::min(runs_->position(), last));
    reaction.recompute = true;
    return reaction;
  }
  if (update.runsAdded) engine_->runsAdded();
  for (const uint32_t run : update.changedRuns) engine_->runChanged(run);
  engine_->setStillRunning(!live_.final() && !contest.progress.ended);
  if (atEnd && update.runsAdded) runs_->move(Command::kToEnd);
  reaction.recompute = update.any();
  return reaction;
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
  return reading == "ended" ? "ended" : "live";
}

std::vector<std::string> LiveRunCursor::clock() {
  std::vector<std::string> words = runs_->clock();
  const size_t runs = live_.contest().runs.size();
  const auto at = static_cast<size_t>(std::max(runs_->position(), 0));
  // Before "minute", which stands right before the figures.
  auto place = words.empty() ? words.end() : words.end() - 1;
  if (at < runs) place = words.insert(place, groupedDigits(runs - at) + " new") + 1;
  words.insert(place, stateWords());
  return words;
}
