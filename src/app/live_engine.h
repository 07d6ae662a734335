// The standings engine of a contest followed as it runs (input/live_feed.h), kept in line
// with it: runs added and rejudged are scored again where they fall, a contest made anew gets
// an engine made anew.
#ifndef STANDINGS_APP_LIVE_ENGINE_H_
#define STANDINGS_APP_LIVE_ENGINE_H_

#include <cstdint>
#include <memory>

#include "input/feed_follower.h"
#include "input/live_feed.h"
#include "standings/standings_engine.h"

class LiveEngine {
 public:
  // At the last run of `live`'s contest, which must be made (LiveFeed::waitForContest).
  explicit LiveEngine(LiveFeed& live);

  // Brings the contest and the engine up to date with what came. After a contest made anew
  // (`remade`) the engine is another one, at `position` or the new last run if that is past
  // it; otherwise the engine stays where it was.
  FeedFollower::Update update(int32_t position);

  StandingsEngine& engine() { return *engine_; }
  // Whether more may come: the feed is not final and its contest has not ended.
  bool stillRunning() const;

 private:
  void make(int32_t position);

  LiveFeed& live_;
  std::unique_ptr<StandingsEngine> engine_;
};

#endif  // STANDINGS_APP_LIVE_ENGINE_H_
