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

class Replay {
 public:
  Replay(const Contest& contest, StandingsEngine& engine, ConsoleIo& console,
         std::string notice)
      : contest_(contest),
        engine_(engine),
        cursor_(engine.standings().cursor),
        console_(console),
        nameColumns_(console.fullScreen() ? alignedNameColumns(contest, console.charset()) : 0),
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
  // Makes the standings at the cursor; in the view, marks who moved since the ones before.
  void recompute(bool beat);
  void draw();

  const Contest& contest_;
  StandingsEngine& engine_;
  int32_t cursor_;  // the runs applied, as the keys left it
  ConsoleIo& console_;
  const size_t nameColumns_;
  ViewState view_;
  FindPrompt finder_;
  Window window_;
  Clock::time_point nextBeat_;
  std::string notice_;  // shown until the first key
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

const Standings& Replay::board(Reaction& outcome) {
  if (outcome.recompute) {
    recompute(false);
    outcome.recompute = false;
    outcome.redraw = true;
  }
  return engine_.standings();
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
      add(applyCommand(command, contest_.runs, cursor_, view_, limits()), outcome);
      if (view_.playing && (!wasPlaying || view_.speed != speed)) {
        nextBeat_ = Clock::now() + std::chrono::milliseconds(playIntervalMs(view_));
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

int Replay::msUntilBeat() const {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(nextBeat_ - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void Replay::draw() {
  if (!console_.fullScreen()) {
    ScreenStream out(console_.screen());
    drawStandings(contest_, engine_.standings(), out);
    return;
  }
  window_ = console_.window();
  const Standings& standings = engine_.standings();
  // The row of the team found; past the board's end, where no frame shows it, for none.
  const size_t foundRow =
      finder_.team() ? boardRow(standings, *finder_.team()).value_or(SIZE_MAX) : SIZE_MAX;
  if (foundRow != SIZE_MAX && finder_.following()) {
    view_.offset = followOffset(foundRow, standings.rows.size(), limits().pageRows);
  }
  clampOffset(view_, limits());
  BoardFrameRequest request;
  request.window = window_;
  request.rowOffset = view_.offset;
  request.firstProblem = view_.firstProblem;
  request.nameColumns = nameColumns_;
  request.moves = &marks_.moves();
  request.boldTeam = teamOfLastRun(contest_, standings, standings.cursor);
  request.clock = replayClock(standings.cursor, contest_.runs.size());
  request.hint = view_.playing ? playHint(view_) : notice_;
  std::vector<ScreenLine> frame = boardFrame(contest_, standings, request, console_.charset());
  reverseTeamRow(frame, frameRows(window_, contest_.teams.size(), view_.offset), foundRow);
  if (finder_.isOpen()) {
    putBottomLine(frame, window_,
                  promptLine(finder_.text(), finder_.noMatch(), console_.charset(),
                             window_.columns));
  }
  if (view_.help) overlayKeyHelp(frame, window_, console_.charset());
  console_.showFrame(frame, window_);
}

void Replay::run(std::string_view follow) {
  if (console_.fullScreen()) finder_.follow(follow, contest_, engine_.standings());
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

void runReplay(const Contest& contest, StandingsEngine& engine, ConsoleIo& console,
               const std::string& notice, std::string_view follow) {
  Replay(contest, engine, console, notice).run(follow);
}
