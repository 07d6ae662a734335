#include "app/live_engine.h"

#include <algorithm>

#include "app/boards.h"
#include "app/navigation.h"
#include "standings/rules.h"

LiveEngine::LiveEngine(LiveFeed& live, std::optional<std::string> group)
    : live_(live), group_(std::move(group)) {
  make(lastCursor(live_.contest().runs));
}

bool LiveEngine::stillRunning() const {
  return !live_.final() && !live_.contest().progress.ended;
}

void LiveEngine::make(int32_t position) {
  const Contest& contest = live_.contest();
  engine_ = std::make_unique<StandingsEngine>(contest, rulesFor(contest));
  // Its teams, and the groups' places, may be others than before.
  const std::optional<uint32_t> group = group_ ? groupNamed(contest, *group_) : std::nullopt;
  board_ = group ? int64_t{*group} : kAllTeams;
  engine_->setBoardTeams(boardTeams(contest, board_));
  engine_->setStillRunning(stillRunning());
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
