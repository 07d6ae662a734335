// The replay of a contest followed as it runs (input/live_feed.h): the replay's cursor over
// the runs (run_cursor.h), over a contest that grows. A view at the last run stays at the
// last run as runs come; one stepped back stays where it is, the footer counting the runs
// that are new, and End takes it to the last. The footer also says where the contest and the
// reading stand: live, frozen, ended, final, or reconnecting.
#ifndef STANDINGS_APP_LIVE_RUN_CURSOR_H_
#define STANDINGS_APP_LIVE_RUN_CURSOR_H_

#include <memory>
#include <string>
#include <vector>

#include "app/board_cursor.h"
#include "app/live_engine.h"
#include "app/run_cursor.h"
#include "input/live_feed.h"

class LiveRunCursor : public BoardCursor {
 public:
  // At the last run of `live`'s contest, which must be made (LiveFeed::waitForContest).
  explicit LiveRunCursor(LiveFeed& live);

  bool move(Command command) override { return runs_->move(command); }
  bool readyToPlay(ViewState& view) override { return runs_->readyToPlay(view); }
  Reaction beat(ViewState& view) override { return runs_->beat(view); }
  int beatMs(const ViewState& view, bool afterBeat) override {
    return runs_->beatMs(view, afterBeat);
  }
  void settle() override { runs_->settle(); }
  const Standings& standings() override { return runs_->standings(); }
  int64_t boldTeam() override { return runs_->boldTeam(); }
  std::vector<std::string> clock() override;
  KeyHelp keyHelp() const override { return runs_->keyHelp(); }
  Reaction refresh() override;

  std::string takeNotice() override;

  // The words of the contest's and the reading's state.
  std::string stateWords() const;
  // The notes of the reading so far (a file read again from its start), in order.
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  LiveFeed& live_;
  LiveEngine engine_;
  std::unique_ptr<RunCursor> runs_;
  std::vector<std::string> notes_;
  size_t shownNotes_ = 0;
};

#endif  // STANDINGS_APP_LIVE_RUN_CURSOR_H_
