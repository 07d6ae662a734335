#include "app/replay.h"

#include <chrono>

#include "app/controller.h"
#include "view/board_frame.h"
#include "view/board_marks.h"
#include "view/board_view.h"
#include "view/standings_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// While playing, a move mark stays this long after its team last moved: a beat can be
// 62 ms, too short for the eye.
constexpr int64_t kMarkHoldMs = 1000;

class Replay {
 public:
  Replay(const Contest& contest, StandingsEngine& engine, ConsoleIo& console)
      : contest_(contest),
        engine_(engine),
        cursor_(engine.standings().cursor),
        console_(console),
        nameColumns_(console.fullScreen() ? alignedNameColumns(contest, console.charset()) : 0) {}

  void run();

 private:
  // Adds to `outcome` what the event asks for; an outcome gathers the events since the
  // last drawing.
  void handle(const ConsoleEvent& event, Reaction& outcome);
  ViewLimits limits() const;
  int msUntilBeat() const;
  // Makes the standings at the cursor; in the view, marks who moved since the ones before.
  void recompute(bool beat);
  void draw();

  const Contest& contest_;
  StandingsEngine& engine_;
  int32_t cursor_;  // the runs applied, as the keys left it
  ConsoleIo& console_;
  const size_t nameColumns_;
  ViewState view_;
  Window window_;
  Clock::time_point nextBeat_;
  MoveMarks marks_;
};

ViewLimits Replay::limits() const {
  ViewLimits limits;
  limits.scrolls = console_.fullScreen();
  limits.plays = console_.fullScreen() && console_.interactive();
  limits.teams = contest_.teams.size();
  limits.pageRows = pageRows(window_, limits.teams);
  const BoardShape shape = boardShape(contest_, nameColumns_);
  limits.pageProblems = fitBoard(shape, window_.columns, view_.firstProblem).problems;
  limits.lastFirstProblem = lastFirstProblem(shape, window_.columns);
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
      const bool wasPlaying = view_.playing;
      const int speed = view_.speed;
      add(applyCommand(commandForKey(event.key), contest_.runs, cursor_, view_, limits()),
          outcome);
      if (view_.playing && (!wasPlaying || view_.speed != speed)) {
        nextBeat_ = Clock::now() + std::chrono::milliseconds(playIntervalMs(view_));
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

void Replay::recompute(bool beat) {
  if (!console_.fullScreen()) {
    engine_.at(cursor_);
    return;
  }
  const std::vector<int32_t> before = ranksByTeam(engine_.standings());
  const std::vector<int32_t> after = ranksByTeam(engine_.at(cursor_));
  if (beat) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        Clock::now().time_since_epoch());
    marks_.beat(before, after, now.count(), kMarkHoldMs);
  } else {
    marks_.step(before, after);
  }
}

void Replay::draw() {
  if (!console_.fullScreen()) {
    ScreenStream out(console_.screen());
    drawStandings(contest_, engine_.standings(), out);
    return;
  }
  window_ = console_.window();
  clampOffset(view_, limits());
  BoardFrameRequest request;
  request.window = window_;
  request.rowOffset = view_.offset;
  request.firstProblem = view_.firstProblem;
  request.nameColumns = nameColumns_;
  request.moves = &marks_.moves();
  request.boldTeam = teamOfLastRun(contest_, engine_.standings(), engine_.standings().cursor);
  request.clock = replayClock(engine_.standings().cursor, contest_.runs.size());
  request.hint = playHint(view_);
  request.help = view_.help;
  console_.showFrame(boardFrame(contest_, engine_.standings(), request, console_.charset()),
                     window_);
}

void Replay::run() {
  // The first screen shows the state exactly as loaded: nothing is recomputed before it.
  draw();
  const bool coalesce = console_.fullScreen();
  while (true) {
    Reaction outcome;
    handle(console_.nextEvent(view_.playing ? msUntilBeat() : -1), outcome);
    bool beat = false;
    if (coalesce) {
      while (!outcome.quit) {
        const ConsoleEvent waiting = console_.nextEvent(0);
        if (waiting.kind == ConsoleEvent::Kind::kTimeout) break;
        handle(waiting, outcome);
      }
      if (view_.playing && msUntilBeat() == 0) {
        beat = !outcome.recompute;
        add(playTick(contest_.runs, contest_.contestDuration, cursor_, view_), outcome);
        nextBeat_ += std::chrono::milliseconds(playIntervalMs(view_));
        // A beat that fell far behind (a slow frame, a stop) is not made up for.
        if (nextBeat_ < Clock::now()) {
          nextBeat_ = Clock::now() + std::chrono::milliseconds(playIntervalMs(view_));
        }
      }
    }
    if (outcome.recompute) recompute(beat);
    // Esc ends at once on whole screens; a frame shows first what the keys before it did.
    if (outcome.quit && !coalesce) return;
    if (outcome.recompute || outcome.redraw) draw();
    if (outcome.quit) return;
  }
}

}  // namespace

void runReplay(const Contest& contest, StandingsEngine& engine, ConsoleIo& console) {
  Replay(contest, engine, console).run();
}
