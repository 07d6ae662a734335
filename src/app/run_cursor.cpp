#include "app/run_cursor.h"

#include <algorithm>

#include "app/navigation.h"
#include "view/board_marks.h"
#include "view/board_view.h"

namespace {

// Play at speed 0 shows a contest minute every 250 ms; each step up doubles the speed, first
// by shorter beats, then, once a beat is as short as a frame is worth drawing on a large
// contest, by more minutes a beat.
constexpr int kBeatMs = 250;
constexpr int kShortestBeatSpeed = 2;  // beats of 62 ms

}  // namespace

RunCursor::RunCursor(const Contest& contest, StandingsEngine& engine, int64_t board)
    : contest_(contest),
      engine_(engine),
      cursor_(engine.standings().cursor),
      boards_(boardCycle(contest, board)) {
  board_ = static_cast<size_t>(std::find(boards_.begin(), boards_.end(), board) - boards_.begin());
  if (board_ == boards_.size()) board_ = 0;
}

bool RunCursor::move(Command command) {
  const RunList& runs = contest_.runs;
  const int32_t last = lastCursor(runs);
  switch (command) {
    case Command::kStepForward:
      cursor_ = std::min(cursor_ + 1, last);
      break;
    case Command::kStepBack:
      cursor_ = std::max(cursor_ - 1, 0);
      break;
    case Command::kToStart:
      cursor_ = 0;
      break;
    case Command::kToEnd:
      cursor_ = last;
      break;
    case Command::kMinuteForward:
      cursor_ = minuteForward(runs, cursor_);
      break;
    case Command::kMinuteBack:
      cursor_ = minuteBack(runs, cursor_);
      break;
    case Command::kNextBoard:
      // A contest without groups has the one board: the key means nothing there.
      if (boards_.size() < 2) return false;
      board_ = (board_ + 1) % boards_.size();
      engine_.setBoardTeams(boardTeams(contest_, boards_[board_]));
      break;
    default:
      return false;
  }
  return true;
}

bool RunCursor::readyToPlay(ViewState& view) {
  const RunList& runs = contest_.runs;
  if (cursor_ >= lastCursor(runs)) return false;
  // The first beat applies the next run's minute, however far ahead it lies.
  view.playMinute = int64_t{runMinute(runs[static_cast<size_t>(cursor_)].time)} - 1;
  return true;
}

Reaction RunCursor::beat(ViewState& view) {
  Reaction reaction;
  if (!view.playing) return reaction;
  const RunList& runs = contest_.runs;
  const int32_t last = lastCursor(runs);
  view.playMinute += int64_t{1} << std::max(view.speed - kShortestBeatSpeed, 0);
  const int32_t before = cursor_;
  cursor_ = advanceToMinute(runs, cursor_, view.playMinute);
  // Past the contest's length the clock has nothing left to show between two runs: it goes
  // straight on to the next one.
  if (cursor_ < last && view.playMinute >= contest_.contestDuration / kSecondsPerMinute) {
    const int64_t next = runMinute(runs[static_cast<size_t>(cursor_)].time);
    if (next > view.playMinute + 1) view.playMinute = next - 1;
  }
  if (cursor_ >= last) {
    view.playing = false;
    reaction.redraw = true;
  }
  reaction.recompute = cursor_ != before;
  return reaction;
}

int RunCursor::beatMs(const ViewState& view, bool /*afterBeat*/) {
  if (view.speed < 0) return kBeatMs << -view.speed;
  return kBeatMs >> std::min(view.speed, kShortestBeatSpeed);
}

void RunCursor::settle() { engine_.at(cursor_); }

const Standings& RunCursor::standings() { return engine_.standings(); }

int64_t RunCursor::boldTeam() {
  const Standings& standings = engine_.standings();
  return teamOfLastRun(contest_, standings, standings.cursor);
}

std::vector<std::string> RunCursor::clock() {
  return replayClock(engine_.standings().cursor, contest_.runs.size());
}

std::vector<std::string> RunCursor::afterClock() {
  std::vector<std::string> words;
  const std::string progress = progressText(contest_);
  for (size_t from = 0; from < progress.size();) {
    const size_t comma = progress.find(", ", from);
    words.push_back(progress.substr(from, comma - from));
    from = comma == std::string::npos ? progress.size() : comma + 2;
  }
  return words;
}

std::string RunCursor::boardName() { return ::boardName(contest_, boards_[board_]); }
