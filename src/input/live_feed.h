// A feed followed as it comes from a live source (live_source.h): a thread of its own reads
// the source, parses its lines and keeps the feed's tables (feed_tables.h); the thread that
// shows the contest asks for it to be brought up to date whenever it is told that something
// came (update()), and is the only one that reads or changes the contest. What the two share,
// the tables, is behind a lock.
//
// The feed's end_of_updates ends the reading (the contest is final). A feed that needs more
// memory than the budget allows stops being read, with a line that says so; what was read
// is kept.
#ifndef STANDINGS_INPUT_LIVE_FEED_H_
#define STANDINGS_INPUT_LIVE_FEED_H_

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "contest/contest.h"
#include "input/feed_follower.h"
#include "input/feed_tables.h"
#include "input/live_source.h"
#include "input/load_result.h"
#include "input/memory_budget.h"

class LiveFeed {
 public:
  // `name` names the feed in messages. Reads nothing until started.
  LiveFeed(std::unique_ptr<LiveSource> source, std::string name, uint64_t budgetBytes);
  // Stops the source and waits for the reading thread.
  ~LiveFeed();
  LiveFeed(const LiveFeed&) = delete;
  LiveFeed& operator=(const LiveFeed&) = delete;

  // Starts reading, after `alreadyRead` (the first bytes, read to tell the feed by). `onChange`
  // is called whenever update(), statusText() or the notes have something new: on the reading
  // thread or one of the source's, so it must be safe from any thread and must not block.
  void start(std::function<void()> onChange, std::string alreadyRead = {});

  // Waits until the feed holds a contest with problems, then makes it: true. False when the
  // feed ended before (a source that failed at once: error() says why; one that ended:
  // a feed without a contest or problems, which making it throws as LoadError) — in which
  // case it throws that LoadError.
  bool waitForContest();
  // Waits until the source has ended (what stream=false or a pipe gives: all of it).
  void waitForEnd();

  // The contest, made by waitForContest(). The showing thread's alone.
  Contest& contest() { return contest_; }
  const LoadReport& report() const { return report_; }
  // Brings the contest up to date with what came since the last call.
  FeedFollower::Update update();

  // Why the source failed at once, for "standings: " to go before it; empty when it did not.
  std::string error() const;
  // "live", "reconnecting (try 3)", "ended", "final" (the feed's end_of_updates came), for
  // the view's footer; what stopped the reading instead, when something did.
  std::string statusText() const;
  // The feed's end_of_updates has come: no more will.
  bool final() const;
  // The reading has ended, for whatever reason.
  bool ended() const;
  std::vector<std::string> takeNotes();
  // Stops the reading; what was read stays.
  void stop();

 private:
  void readLoop(std::string pending);
  void take(std::string& pending, bool last);

  std::unique_ptr<LiveSource> source_;
  const std::string name_;
  MemoryBudget budget_;
  const std::size_t longestLine_;
  std::function<void()> onChange_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // The reading thread's, under the lock.
  std::unique_ptr<FeedTables> tables_;
  FeedReadSummary summary_;
  bool startedOver_ = false;  // the input came again from its start: the contest is made anew
  bool final_ = false;
  bool ended_ = false;
  bool contestReady_ = false;  // the tables hold a contest with problems
  std::string stoppedBy_;     // what stopped the reading (memory), as the view says it
  std::vector<std::string> notes_;

  // The showing thread's.
  FeedFollower follower_;
  Contest contest_;
  LoadReport report_;

  std::thread thread_;  // last: it starts once everything above is made
};

#endif  // STANDINGS_INPUT_LIVE_FEED_H_
