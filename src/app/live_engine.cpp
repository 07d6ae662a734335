/*
 * Keeps a StandingsEngine in step with a LiveFeed. make builds an engine over the feed's contest,
 * and update passes the feed's news on: it rebuilds the engine when the contest was remade, and
 * otherwise tells the engine which runs were added or changed.
 */
#include "app/live_engine.h"

#include <algorithm>

#include "app/navigation.h"
#include "standings/rules.h"

LiveEngine::LiveEngine(LiveFeed& live) : live_(live) { make(lastCursor(live_.contest().runs)); }

bool LiveEngine::stillRunning() const {
  return !live_.final() && !live_.contest().progress.ended;
}

void LiveEngine::make(int32_t position) {
  const Contest& contest = live_.contest();
  engine_ = std::make_unique<StandingsEngine>(contest, rulesFor(contest));
  engine_->setStillRunning(stillRunning());
  // A remade contest may have fewer runs, so the position is held at its last run.
  engine_->at(std::min(position, lastCursor(contest.runs)));
}

FeedFollower::Update LiveEngine::update(int32_t position) {
  const FeedFollower::Update update = live_.update();
  if (update.remade) {
    make(position);
    return update;
  }
  if (update.runsAdded) engine_->runsAdded();
  for (const uint32_t run : update.changedRuns) engine_->runChanged(run);
  engine_->setStillRunning(stillRunning());
  return update;
}
