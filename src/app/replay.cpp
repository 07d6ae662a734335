#include "app/replay.h"

#include <chrono>
#include <cstdint>

#include "app/controller.h"
#include "app/find_prompt.h"
#include "app/follow.h"
#include "view/board_frame.h"
#include "view/board_marks.h"
#include "view/board_view.h"
#include "view/key_help.h"
#include "view/prompt_line.h"
#include "view/standings_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// While playing, a move mark stays this long after its team last moved: a beat can be
// 62 ms, too short for the eye.
constexpr int64_t kMarkHoldMs = 1000;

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
  int64_t boldTeam() override {
    const Standings& standings = engine_.standings();
    return teamOfLastRun(contest_, standings, standings.cursor);
  }
  std::vector<std::string> clock() override {
    return replayClock(engine_.standings().cursor, contest_.runs.size());
  }

 private:
  const Contest& contest_;
  StandingsEngine& engine_;
  int32_t cursor_;  // the runs applied, as the keys left it
};

class Replay {
 public:
  Replay(const Contest& contest, BoardCursor& position, ConsoleIo& console, std::string notice)
      : contest_(contest),
        position_(position),
        console_(console),
        nameColumns_(console.fullScreen() ? boardNameColumns(contest, console.charset()) : 0),
        notice_(console.fullScreen() ? std::move(notice) : std::string()) {}

  void run(std::string_view follow);

 private:
  // Adds to `outcome` what the event asks for; an outcome gathers the events since the
  // last drawing.
  void handle(const ConsoleEvent& event, Reaction& outcome);
  void handleFind(const Key& key, Command command, Reaction& outcome);
  // The standings with every step so far applied: a search goes by the board the user will
  // see, even when keys that step came in the same burst.
  const Standings& board(Reaction& outcome);
  ViewLimits limits() const;
  int msUntilBeat() const;
  // Makes the board the keys and beats left and, in the view, marks who moved since the
  // board made before; `beat`: only play moved it, so the marks are held for a while.
  void settle(bool beat);
  void draw();

  const Contest& contest_;
  BoardCursor& position_;
  ConsoleIo& console_;
  const size_t nameColumns_;
  ViewState view_;
  FindPrompt finder_;
  Window window_;
  Clock::time_point nextBeat_;
  std::string notice_;  // shown until the first key
  // In the view, the marks of the board made last, and what the next one's are measured
  // from. A ceremony moves its board as the key comes, so they cannot be taken from the
  // board before the next one is made.
  BoardMarker marker_;
};

ViewLimits Replay::limits() const {
  ViewLimits limits;
  limits.scrolls = console_.fullScreen();
  limits.plays = console_.fullScreen() && console_.interactive();
  limits.teams = contest_.teams.size();
  limits.pageRows = pageRows(window_, limits.teams);
  const BoardShape shape = boardShape(contest_, nameColumns_, &marker_.marks());
  limits.pageProblems = fitBoard(shape, window_.columns, view_.firstProblem).problems;
  limits.lastFirstProblem = lastFirstProblem(shape, window_.columns);
  return limits;
}

void add(const Reaction& reaction, Reaction& outcome) {
  outcome.quit = outcome.quit || reaction.quit;
  outcome.recompute = outcome.recompute || reaction.recompute;
  outcome.redraw = outcome.redraw || reaction.redraw;
}

const Standings& Replay::board(Reaction& outcome) {
  if (outcome.recompute) {
    settle(false);
    outcome.recompute = false;
    outcome.redraw = true;
  }
  return position_.standings();
}

void Replay::handleFind(const Key& key, Command command, Reaction& outcome) {
  FindPrompt::Reaction found;
  if (finder_.isOpen()) {
    found = finder_.type(key, contest_, board(outcome));
  } else if (command == Command::kFind) {
    found = finder_.open(view_.offset);
  } else if (command == Command::kFindNext || command == Command::kFindPrevious) {
    found = finder_.again(command == Command::kFindNext, contest_, board(outcome));
  } else if (scrollsByHand(command)) {
    finder_.stopFollowing();
  }
  if (found.offset) view_.offset = *found.offset;
  outcome.redraw = outcome.redraw || found.redraw;
}

void Replay::handle(const ConsoleEvent& event, Reaction& outcome) {
  switch (event.kind) {
    case ConsoleEvent::Kind::kKey: {
      if (!notice_.empty()) {
        notice_.clear();
        outcome.redraw = true;
      }
      // Keys typed into the prompt are its text: they never step or scroll.
      if (finder_.isOpen()) {
        handleFind(event.key, Command::kNone, outcome);
        break;
      }
      const bool wasPlaying = view_.playing;
      const int speed = view_.speed;
      // The key that closes the key help does nothing else.
      const bool helpShown = view_.help;
      const Command command = commandForKey(event.key);
      add(position_.apply(command, view_, limits()), outcome);
      if (view_.playing && (!wasPlaying || view_.speed != speed)) {
        nextBeat_ = Clock::now() + std::chrono::milliseconds(position_.beatIntervalMs(view_));
      }
      // Whole screens have no view to find in or follow.
      if (console_.fullScreen() && !helpShown) handleFind(event.key, command, outcome);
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

void Replay::settle(bool beat) {
  position_.settle();
  if (!console_.fullScreen()) return;
  const Standings& board = position_.standings();
  if (beat) {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
    marker_.beat(contest_, board, position_.boldTeam(), now.count(), kMarkHoldMs);
  } else {
    marker_.step(contest_, board, position_.boldTeam());
  }
}

int Replay::msUntilBeat() const {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(nextBeat_ - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void Replay::draw() {
  ScreenLayout layout;
  layout.summaryLines = position_.summaryLines();
  if (!console_.fullScreen()) {
    ScreenStream out(console_.screen());
    drawStandings(contest_, position_.standings(), out, layout);
    return;
  }
  window_ = console_.window();
  const Standings& standings = position_.standings();
  // The row of the team found; past the board's end, where no frame shows it, for none.
  const size_t foundRow =
      finder_.team() ? boardRow(standings, *finder_.team()).value_or(SIZE_MAX) : SIZE_MAX;
  // A team found and followed is what the user asked to see; otherwise the cursor says.
  if (foundRow != SIZE_MAX && finder_.following()) {
    view_.offset = followOffset(foundRow, standings.rows.size(), limits().pageRows);
  } else {
    position_.follow(view_, limits());
  }
  clampOffset(view_, limits());
  BoardFrameRequest request;
  request.window = window_;
  request.rowOffset = view_.offset;
  request.firstProblem = view_.firstProblem;
  request.nameColumns = nameColumns_;
  request.marks = &marker_.marks();
  request.clock = position_.clock();
  request.hint = view_.playing ? playHint(view_) : notice_;
  request.summaryLines = layout.summaryLines;
  std::vector<ScreenLine> frame = boardFrame(contest_, standings, request, console_.charset());
  reverseTeamRow(frame, frameRows(window_, contest_.teams.size(), view_.offset), foundRow);
  if (finder_.isOpen()) {
    putBottomLine(frame, window_,
                  promptLine(finder_.text(), finder_.noMatch(), console_.charset(),
                             window_.columns));
  }
  if (view_.help) overlayKeyHelp(frame, window_, console_.charset(), position_.keyHelp());
  console_.showFrame(frame, window_);
}

void Replay::run(std::string_view follow) {
  if (console_.fullScreen()) {
    finder_.follow(follow, contest_, position_.standings());
    marker_.start(contest_, position_.standings(), position_.boldTeam());
  }
  // The first screen shows the state exactly as loaded: nothing is recomputed before it.
  draw();
  const bool coalesce = console_.fullScreen();
  while (true) {
    Reaction outcome;
    bool beat = false;
    handle(console_.nextEvent(view_.playing ? msUntilBeat() : -1), outcome);
    if (coalesce) {
      while (!outcome.quit) {
        const ConsoleEvent waiting = console_.nextEvent(0);
        if (waiting.kind == ConsoleEvent::Kind::kTimeout) break;
        handle(waiting, outcome);
      }
      if (view_.playing && msUntilBeat() == 0) {
        // Marks of a beat alone are held; keys in the same frame make it a step.
        beat = !outcome.recompute;
        add(position_.beat(view_), outcome);
        const std::chrono::milliseconds interval(position_.beatIntervalMs(view_));
        nextBeat_ += interval;
        // A beat that fell far behind (a slow frame, a stop) is not made up for.
        if (nextBeat_ < Clock::now()) nextBeat_ = Clock::now() + interval;
      }
    }
    if (outcome.recompute) settle(beat);
    // Esc ends at once on whole screens; a frame shows first what the keys before it did.
    if (outcome.quit && !coalesce) return;
    if (outcome.recompute || outcome.redraw) draw();
    if (outcome.quit) return;
  }
}

}  // namespace

void runKeyLoop(const Contest& contest, BoardCursor& position, ConsoleIo& console,
                const std::string& notice, std::string_view follow) {
  Replay(contest, position, console, notice).run(follow);
}

void runReplay(const Contest& contest, StandingsEngine& engine, ConsoleIo& console,
               const std::string& notice, std::string_view follow) {
  RunCursor runs(contest, engine);
  runKeyLoop(contest, runs, console, notice, follow);
}
