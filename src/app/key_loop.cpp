#include "app/key_loop.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "app/find_prompt.h"
#include "app/follow.h"
#include "app/keys.h"
#include "view/award_card.h"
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

class KeyLoop {
 public:
  KeyLoop(const Contest& contest, BoardCursor& cursor, ConsoleIo& console,
          const KeyLoopOptions& options)
      : contest_(contest),
        cursor_(cursor),
        console_(console),
        nameColumns_(console.fullScreen() ? boardNameColumns(contest, console.charset()) : 0),
        organizations_(console.fullScreen() ? organizationColumns(contest, console.charset())
                                            : OrganizationColumns()),
        medals_(options.medals),
        notice_(console.fullScreen() ? options.notice : std::string()) {}

  void run(std::string_view follow);

 private:
  // Adds to `outcome` what the event asks for; an outcome gathers the events since the
  // last drawing.
  void handle(const ConsoleEvent& event, Reaction& outcome);
  void handleFind(const Key& key, Command command, Reaction& outcome);
  // The standings with every step so far applied: a search goes by the board the user will
  // see, even when keys that step came in the same burst.
  const Standings& board(Reaction& outcome);
  ViewLimits limits();
  // The frame's request but for where it is scrolled to.
  BoardFrameRequest request();
  // Each team's possible final ranks on the board made last, when the view shows them
  // (worked out once a board: a large board takes a while); null when it does not.
  const std::vector<RankRange>* ranges();
  // In the credit line: play, else the notice, else the possible ranks of the team found.
  std::string hint();
  // Cards are for the full-screen view.
  bool showsCards() const { return console_.fullScreen(); }
  int msUntilBeat() const;
  // Makes the board the keys and beats left and, in the view, marks who moved since the
  // board made before; `beat`: only play moved it, so the marks are held for a while.
  void settle(bool beat);
  void draw();

  const Contest& contest_;
  BoardCursor& cursor_;
  ConsoleIo& console_;
  size_t nameColumns_;
  OrganizationColumns organizations_;
  const Medals medals_;
  ViewState view_;
  FindPrompt finder_;
  Window window_;
  Clock::time_point nextBeat_;
  std::string notice_;  // shown until the first key
  // In the view, the marks of the board made last, and what the next one's are measured
  // from. A ceremony moves its board as the key comes, so they cannot be taken from the
  // board before the next one is made.
  BoardMarker marker_;
  // The view keeps what the cursor follows in sight, until the user scrolls by hand
  // (followsAfter).
  bool following_ = true;
  // The next board is another board, not a step: its marks start afresh.
  bool boardChanged_ = false;
  std::vector<RankRange> ranges_;  // by team, of the board made last when rangesMade_
  bool rangesMade_ = false;
  size_t cardPage_ = 0;  // the page of the card shown, where it takes more than one
};

ViewLimits KeyLoop::limits() {
  ViewLimits limits;
  limits.scrolls = console_.fullScreen();
  limits.plays = console_.fullScreen() && console_.interactive();
  const Standings& standings = cursor_.standings();
  limits.teams = standings.rows.size();
  limits.pageRows = pageRows(window_, limits.teams);
  const BoardShape shape = frameShape(contest_, standings, request());
  limits.pageProblems = fitBoard(shape, window_.columns, view_.firstProblem).problems;
  limits.lastFirstProblem = lastFirstProblem(shape, window_.columns);
  return limits;
}

BoardFrameRequest KeyLoop::request() {
  BoardFrameRequest request;
  request.window = window_;
  request.nameColumns = nameColumns_;
  request.organizationColumns = organizations_.names;
  request.countryColumns = organizations_.countries;
  request.marks = &marker_.marks();
  request.ranges = ranges();
  return request;
}

const std::vector<RankRange>* KeyLoop::ranges() {
  if (!view_.possibleRanks || !console_.fullScreen()) return nullptr;
  if (!rangesMade_) {
    const std::vector<RankRange> byRow = cursor_.possibleRanks();
    const BulkVector<StandingsRow>& rows = cursor_.standings().rows;
    ranges_.assign(contest_.teams.size(), RankRange{});
    for (size_t row = 0; row < rows.size() && row < byRow.size(); ++row) {
      if (rows[row].team < ranges_.size()) ranges_[rows[row].team] = byRow[row];
    }
    rangesMade_ = true;
  }
  return &ranges_;
}

std::string KeyLoop::hint() {
  if (view_.playing) return playHint(view_);
  if (!notice_.empty()) return notice_;
  const std::optional<uint32_t> team = finder_.team();
  if (team && view_.possibleRanks && boardRow(cursor_.standings(), *team)) {
    if (const std::vector<RankRange>* ranges = this->ranges()) {
      if (*team < ranges->size()) return possibleRankWords((*ranges)[*team], medals_);
    }
  }
  return std::string();
}

void add(const Reaction& reaction, Reaction& outcome) {
  outcome.quit = outcome.quit || reaction.quit;
  outcome.recompute = outcome.recompute || reaction.recompute;
  outcome.redraw = outcome.redraw || reaction.redraw;
  outcome.remade = outcome.remade || reaction.remade;
}

const Standings& KeyLoop::board(Reaction& outcome) {
  if (outcome.recompute) {
    settle(false);
    outcome.recompute = false;
    outcome.redraw = true;
  }
  return cursor_.standings();
}

void KeyLoop::handleFind(const Key& key, Command command, Reaction& outcome) {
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

void KeyLoop::handle(const ConsoleEvent& event, Reaction& outcome) {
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
      // A key while a card shows only turns its page or takes it away: the presenter reads
      // it out before the next result.
      if (const Card* card = showsCards() ? cursor_.card() : nullptr) {
        if (view_.help) {
          view_.help = false;
        } else if (cardPage_ + 1 < cardPages(*card, window_, console_.charset())) {
          ++cardPage_;
        } else {
          cursor_.nextCard();
          cardPage_ = 0;
        }
        outcome.redraw = true;
        break;
      }
      const bool wasPlaying = view_.playing;
      const int speed = view_.speed;
      // The key that closes the key help does nothing else.
      const bool helpShown = view_.help;
      const Command command = commandForKey(event.key);
      const Reaction reaction = applyCommand(command, cursor_, view_, limits());
      // A move deals the cards anew.
      if (reaction.recompute) cardPage_ = 0;
      following_ = followsAfter(command, reaction, following_);
      if (command == Command::kNextBoard && reaction.recompute) boardChanged_ = true;
      add(reaction, outcome);
      if (view_.playing && (!wasPlaying || view_.speed != speed)) {
        nextBeat_ = Clock::now() + std::chrono::milliseconds(cursor_.beatMs(view_, false));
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
    case ConsoleEvent::Kind::kWake: {
      // The contest changed as it runs. Whole screens are written for keys alone, so that
      // what a pipe gets does not depend on when the contest's events came.
      Reaction changed = cursor_.refresh();
      std::string notice = cursor_.takeNotice();
      if (!console_.fullScreen()) break;
      if (!notice.empty()) {
        notice_ = std::move(notice);
        changed.redraw = true;
      }
      if (changed.remade) {
        nameColumns_ = boardNameColumns(contest_, console_.charset());
        organizations_ = organizationColumns(contest_, console_.charset());
      }
      add(changed, outcome);
      break;
    }
    case ConsoleEvent::Kind::kTimeout:
      break;
  }
}

void KeyLoop::settle(bool beat) {
  cursor_.settle();
  rangesMade_ = false;
  if (!console_.fullScreen()) return;
  const Standings& board = cursor_.standings();
  if (boardChanged_) {
    // Another board's ranks are no moves.
    boardChanged_ = false;
    marker_.start(contest_, board, cursor_.boldTeam());
  } else if (beat) {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
    marker_.beat(contest_, board, cursor_.boldTeam(), now.count(), kMarkHoldMs);
  } else {
    marker_.step(contest_, board, cursor_.boldTeam());
  }
}

int KeyLoop::msUntilBeat() const {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(nextBeat_ - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void KeyLoop::draw() {
  ScreenLayout layout;
  if (!console_.fullScreen()) {
    layout.summaryLines = cursor_.summaryLines(0, nullptr);
    ScreenStream out(console_.screen());
    drawStandings(contest_, cursor_.standings(), out, layout);
    return;
  }
  window_ = console_.window();
  layout.summaryLines = cursor_.summaryLines(window_.columns, &console_.charset());
  const Standings& standings = cursor_.standings();
  // The row of the team found; past the board's end, where no frame shows it, for none.
  const size_t foundRow =
      finder_.team() ? boardRow(standings, *finder_.team()).value_or(SIZE_MAX) : SIZE_MAX;
  // A team found and followed is what the user asked to see; otherwise the cursor says.
  if (foundRow != SIZE_MAX && finder_.following()) {
    view_.offset = followOffset(foundRow, standings.rows.size(), limits().pageRows);
  } else if (following_) {
    if (const std::optional<size_t> offset = cursor_.followedOffset(limits())) {
      view_.offset = *offset;
    }
  }
  clampOffset(view_, limits());
  BoardFrameRequest request = this->request();
  request.rowOffset = view_.offset;
  request.firstProblem = view_.firstProblem;
  request.clock = cursor_.clock();
  request.afterClock = cursor_.afterClock();
  request.boardName = cursor_.boardName();
  request.hint = hint();
  request.summaryLines = layout.summaryLines;
  request.medals = cursor_.medals();
  std::vector<ScreenLine> frame = boardFrame(contest_, standings, request, console_.charset());
  reverseTeamRow(frame, frameRows(window_, standings.rows.size(), view_.offset), foundRow);
  if (finder_.isOpen()) {
    putBottomLine(frame, window_,
                  promptLine(finder_.text(), finder_.noMatch(), console_.charset(),
                             window_.columns));
  }
  if (const Card* card = cursor_.card()) {
    overlayCard(frame, window_, console_.charset(), *card, cardPage_);
  }
  if (view_.help) {
    overlayKeyHelp(frame, window_, console_.charset(), keyHelpLines(cursor_.keyHelp()));
  }
  console_.showFrame(frame, window_);
}

void KeyLoop::run(std::string_view follow) {
  if (console_.fullScreen()) {
    finder_.follow(follow, contest_, cursor_.standings());
    marker_.start(contest_, cursor_.standings(), cursor_.boldTeam());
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
        add(cursor_.beat(view_), outcome);
        cardPage_ = 0;
        // Play takes the view back to what the cursor follows.
        following_ = true;
        const std::chrono::milliseconds interval(cursor_.beatMs(view_, true));
        nextBeat_ += interval;
        // A beat that fell far behind (a slow frame, a stop) is not made up for.
        if (nextBeat_ < Clock::now()) nextBeat_ = Clock::now() + interval;
      }
    }
    if (outcome.recompute) settle(beat);
    if (outcome.remade && console_.fullScreen()) {
      // Its teams may be others, or in another order: nothing is measured from before.
      marker_.start(contest_, cursor_.standings(), cursor_.boldTeam());
      const std::string found = finder_.team() ? finder_.text() : std::string(follow);
      finder_ = FindPrompt();
      if (!found.empty()) finder_.follow(found, contest_, cursor_.standings());
    }
    // Esc ends at once on whole screens; a frame shows first what the keys before it did.
    if (outcome.quit && !coalesce) return;
    if (outcome.recompute || outcome.redraw) draw();
    if (outcome.quit) return;
  }
}

}  // namespace

void runKeyLoop(const Contest& contest, BoardCursor& cursor, ConsoleIo& console,
                const KeyLoopOptions& options) {
  KeyLoop(contest, cursor, console, options).run(options.follow);
}
