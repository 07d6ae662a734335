#include "app/replay.h"

#include <chrono>

#include "app/controller.h"
#include "view/standings_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// The replay's cursor: the leading runs applied, and the engine's standings after them.
class RunCursor : public BoardCursor {
 public:
  RunCursor(const Contest& contest, StandingsEngine& engine)
      : contest_(contest), engine_(engine), cursor_(engine.standings().cursor) {}

  Reaction apply(Command command, ViewState& view, const ViewLimits& limits) override {
    return applyCommand(command, contest_.runs, cursor_, view, limits);
  }
  Reaction beat(ViewState& view) override {
    return playTick(contest_.runs, contest_.contestDuration, cursor_, view);
  }
  int beatIntervalMs(const ViewState& view) override { return playIntervalMs(view); }
  void settle() override { engine_.at(cursor_); }
  const Standings& standings() override { return engine_.standings(); }

 private:
  const Contest& contest_;
  StandingsEngine& engine_;
  int32_t cursor_;  // the runs applied, as the keys left it
};

class Replay {
 public:
  Replay(const Contest& contest, BoardCursor& board, ConsoleIo& console, std::string notice)
      : contest_(contest),
        board_(board),
        console_(console),
        nameColumns_(console.fullScreen() ? alignedNameColumns(contest, console.charset()) : 0),
        notice_(console.fullScreen() ? std::move(notice) : std::string()) {}

  void run();

 private:
  // Adds to `outcome` what the event asks for; an outcome gathers the events since the
  // last drawing.
  void handle(const ConsoleEvent& event, Reaction& outcome);
  ViewLimits limits() const;
  int msUntilBeat() const;
  void draw();

  const Contest& contest_;
  BoardCursor& board_;
  ConsoleIo& console_;
  const size_t nameColumns_;
  ViewState view_;
  Window window_;
  Clock::time_point nextBeat_;
  std::string notice_;  // shown until the first key
};

ViewLimits Replay::limits() const {
  ViewLimits limits;
  limits.scrolls = console_.fullScreen();
  limits.plays = console_.fullScreen() && console_.interactive();
  limits.teams = contest_.teams.size();
  limits.pageRows = pageRows(window_, limits.teams);
  return limits;
}

void add(const Reaction& reaction, Reaction& outcome) {
  outcome.quit = outcome.quit || reaction.quit;
  outcome.recompute = outcome.recompute || reaction.recompute;
  outcome.redraw = outcome.redraw || reaction.redraw;
}

void Replay::handle(const ConsoleEvent& event, Reaction& outcome) {
  switch (event.kind) {
    case ConsoleEvent::Kind::kKey: {
      if (!notice_.empty()) {
        notice_.clear();
        outcome.redraw = true;
      }
      const bool wasPlaying = view_.playing;
      const int speed = view_.speed;
      add(board_.apply(commandForKey(event.key), view_, limits()), outcome);
      if (view_.playing && (!wasPlaying || view_.speed != speed)) {
        nextBeat_ = Clock::now() + std::chrono::milliseconds(board_.beatIntervalMs(view_));
      }
      break;
    }
    case ConsoleEvent::Kind::kResize:
    case ConsoleEvent::Kind::kResume:
      outcome.redraw = true;
      break;
    case ConsoleEvent::Kind::kEnd:
      outcome.quit = true;
      break;
    case ConsoleEvent::Kind::kTimeout:
      break;
  }
}

int Replay::msUntilBeat() const {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(nextBeat_ - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void Replay::draw() {
  ScreenLayout layout;
  layout.summaryLines = board_.summaryLines();
  if (!console_.fullScreen()) {
    ScreenStream out(console_.screen());
    drawStandings(contest_, board_.standings(), out, layout);
    return;
  }
  window_ = console_.window();
  board_.follow(view_, limits());
  clampOffset(view_, limits());
  const RowRange rows = frameRows(window_, contest_.teams.size(), view_.offset);
  RecordedScreen recorded(console_.charset(), frameLineBytes(window_));
  ScreenStream out(recorded);
  layout.firstRow = rows.first;
  layout.rowCount = rows.count;
  layout.nameColumns = nameColumns_;
  drawStandings(contest_, board_.standings(), out, layout);
  putHint(recorded.lines(), view_.playing ? playHint(view_) : notice_);
  console_.showFrame(cutToWindow(recorded.lines(), window_, console_.charset()), window_);
}

void Replay::run() {
  // The first screen shows the state exactly as loaded: nothing is recomputed before it.
  draw();
  const bool coalesce = console_.fullScreen();
  while (true) {
    Reaction outcome;
    handle(console_.nextEvent(view_.playing ? msUntilBeat() : -1), outcome);
    if (coalesce) {
      while (!outcome.quit) {
        const ConsoleEvent waiting = console_.nextEvent(0);
        if (waiting.kind == ConsoleEvent::Kind::kTimeout) break;
        handle(waiting, outcome);
      }
      if (view_.playing && msUntilBeat() == 0) {
        add(board_.beat(view_), outcome);
        const std::chrono::milliseconds interval(board_.beatIntervalMs(view_));
        nextBeat_ += interval;
        // A beat that fell far behind (a slow frame, a stop) is not made up for.
        if (nextBeat_ < Clock::now()) nextBeat_ = Clock::now() + interval;
      }
    }
    if (outcome.recompute) board_.settle();
    // Esc ends at once on whole screens; a frame shows first what the keys before it did.
    if (outcome.quit && !coalesce) return;
    if (outcome.recompute || outcome.redraw) draw();
    if (outcome.quit) return;
  }
}

}  // namespace

void runKeyLoop(const Contest& contest, BoardCursor& board, ConsoleIo& console,
                const std::string& notice) {
  Replay(contest, board, console, notice).run();
}

void runReplay(const Contest& contest, StandingsEngine& engine, ConsoleIo& console,
               const std::string& notice) {
  RunCursor runs(contest, engine);
  runKeyLoop(contest, runs, console, notice);
}
