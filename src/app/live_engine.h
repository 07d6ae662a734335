// The standings engine of a contest followed as it runs (input/live_feed.h), kept in line
// with it: runs added and rejudged are scored again where they fall, a contest made anew gets
// an engine made anew.
#ifndef STANDINGS_APP_LIVE_ENGINE_H_
#define STANDINGS_APP_LIVE_ENGINE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "input/feed_follower.h"
#include "input/live_feed.h"
#include "standings/standings_engine.h"

class LiveEngine {
 public:
  // At the last run of `live`'s contest, which must be made (LiveFeed::waitForContest), on
  // the board of the group named `group` (boards.h) where the contest has it, else of every
  // team; a contest made anew is looked at again.
  explicit LiveEngine(LiveFeed& live, std::optional<std::string> group = std::nullopt);

  // Brings the contest and the engine up to date with what came. After a contest made anew
  // (`remade`) the engine is another one, at `position` or the new last run if that is past
  // it; otherwise the engine stays where it was.
  FeedFollower::Update update(int32_t position);

  StandingsEngine& engine() { return *engine_; }
  // The board the engine was made on (boards.h).
  int64_t board() const { return board_; }
  // Whether more may come: the feed is not final and its contest has not ended.
  bool stillRunning() const;

 private:
  void make(int32_t position);

  LiveFeed& live_;
  const std::optional<std::string> group_;
  int64_t board_ = -1;
  std::unique_ptr<StandingsEngine> engine_;
};

#endif  // STANDINGS_APP_LIVE_ENGINE_H_
