#include "app/reveal_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "contest_builder.h"
#include "fake_console.h"
#include "frame_text.h"
#include "view/award_card.h"

namespace {

using C = Command;
using K = FakeConsole;

constexpr int32_t kFreeze = 4 * 3600;

// Teams "Team 100" to "Team 1NN", team i (from 0) solving A at minute i + 1 before the
// freeze, so that they stand in that order. After it the last `pending` teams try B: the
// very last solves it (and climbs to the top), the others are rejected.
Contest ladder(int32_t teams, int32_t pending) {
  std::vector<TeamSpec> specs;
  std::vector<RunSpec> runs;
  for (int32_t i = 0; i < teams; ++i) {
    specs.push_back({i + 1, "Team " + std::to_string(100 + i)});
    runs.push_back({60 * (i + 1), "OK", i + 1, 0});
  }
  for (int32_t i = teams - pending; i < teams; ++i) {
    runs.push_back({kFreeze + i, i == teams - 1 ? "OK" : "WA", i + 1, 1});
  }
  return buildContest(specs, 2, runs);
}

TEST(RevealCursor, TheReplaysKeysOverTheRevealSteps) {
  struct Case {
    std::vector<Command> before;  // applied first
    Command command;
    size_t step;  // the reveal's step after it
    bool recompute;
    bool redraw;
  };
  const Case cases[] = {
      {{}, C::kStepForward, 1, true, false},
      {{C::kStepForward}, C::kStepBack, 0, true, false},
      {{}, C::kStepBack, 0, true, false},  // at the start: drawn again, as the replay does
      {{}, C::kToEnd, 3, true, false},
      {{C::kToEnd}, C::kStepForward, 3, true, false},  // past the end: the final board again
      {{C::kToEnd}, C::kToStart, 0, true, false},
      {{C::kStepForward}, C::kMinuteForward, 1, false, false},  // minute jumps mean nothing
      {{C::kStepForward}, C::kMinuteBack, 1, false, false},
      {{}, C::kPlay, 0, false, true},
      {{C::kToEnd}, C::kPlay, 3, false, false},  // nothing left to play
  };
  const Contest contest = ladder(5, 3);
  for (const Case& c : cases) {
    Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
    RevealCursor cursor(contest, reveal);
    ViewState view;
    ViewLimits limits;
    limits.scrolls = limits.plays = true;
    for (Command command : c.before) applyCommand(command, cursor, view, limits);
    const Reaction reaction = applyCommand(c.command, cursor, view, limits);
    const std::string what =
        std::to_string(static_cast<int>(c.command)) + " after " + std::to_string(c.before.size());
    EXPECT_EQ(reveal.step(), c.step) << what;
    EXPECT_EQ(reaction.recompute, c.recompute) << what;
    EXPECT_EQ(reaction.redraw, c.redraw) << what;
    EXPECT_EQ(view.playing, c.command == C::kPlay && c.redraw) << what;
  }
}

// The heading of the card a cursor shows; empty for none.
std::string cardShown(RevealCursor& cursor) {
  const Card* card = cursor.card();
  return card != nullptr ? cardTexts(*card).front() : std::string();
}

// Play reveals a result a beat; a step that names awards shows a card for each team named,
// a beat each, and the last one's cards end with the list of every award, where play stops.
TEST(RevealPlay, AStepABeatACardABeatUntilTheList) {
  struct Beat {
    size_t step;       // the reveal's step after the beat
    const char* card;  // the card shown after it
    bool recompute;
    bool playing;
  };
  // With medals 1,1,1 the first two results name nothing; the last names bronze for Team
  // 101, silver for Team 100, gold and the winner for Team 104.
  const Beat beats[] = {
      {1, "", true, true},
      {2, "", true, true},
      {3, "Team 101", true, true},
      {3, "Team 100", false, true},
      {3, "Team 104", false, true},
      {3, "Awards", false, false},
  };
  const Contest contest = ladder(5, 3);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{1, 1, 1});
  RevealCursor cursor(contest, reveal);
  ViewState view;
  EXPECT_FALSE(cursor.beat(view).recompute) << "not playing";
  view.playing = true;
  for (size_t i = 0; i < std::size(beats); ++i) {
    const Reaction reaction = cursor.beat(view);
    EXPECT_EQ(reveal.step(), beats[i].step) << i;
    EXPECT_EQ(cardShown(cursor), beats[i].card) << i;
    EXPECT_EQ(reaction.recompute, beats[i].recompute) << i;
    EXPECT_EQ(view.playing, beats[i].playing) << i;
    // A card is drawn anew; so is the hint at the end of play.
    EXPECT_EQ(reaction.redraw, !beats[i].recompute || !beats[i].playing) << i;
  }
}

// After a beat that shows a card play stops on it three seconds, or a beat where that is
// longer; a beat at the start of play or at a new pace does not hold, whatever it shows.
TEST(RevealPlay, BeatsAndHolds) {
  struct Case {
    int speed;
    bool afterBeat;
    bool card;
    int ms;
  };
  const Case cases[] = {
      {0, false, false, 1000}, {0, true, false, 1000}, {0, true, true, 3000},
      {1, false, false, 500},  {4, false, false, 62},  {4, true, true, 3000},
      {4, false, true, 62},    {-1, false, false, 2000}, {-2, true, false, 4000},
      {-2, true, true, 4000},  {-1, true, true, 3000},
  };
  const Contest contest = ladder(5, 3);
  Reveal ongoing(contest, rulesFor(contest), kFreeze, Medals{1, 1, 1});
  RevealCursor noCard(contest, ongoing);
  ASSERT_EQ(noCard.card(), nullptr);
  // Nothing to reveal: the frozen board is the end, and its list of awards is dealt.
  const Contest open = buildContest({{1, "Alpha"}}, 1, {{60, "OK", 1, 0}});
  Reveal ended(open, rulesFor(open), kFreeze, Medals{});
  RevealCursor listed(open, ended);
  ASSERT_EQ(cardShown(listed), "Awards");
  for (const Case& c : cases) {
    ViewState view;
    view.speed = c.speed;
    EXPECT_EQ((c.card ? listed : noCard).beatMs(view, c.afterBeat), c.ms)
        << c.speed << " " << c.afterBeat << " " << c.card;
  }
}

// Which moves deal cards: a step forward that names awards, the one to the last result (the
// list after its cards), End (the list alone); a step back, Home and a step past the end take
// the cards away.
TEST(RevealCursor, MovesDealCards) {
  struct Case {
    std::vector<Command> moves;
    std::vector<std::string> cards;  // their headings, in turn
  };
  const Case cases[] = {
      {{C::kStepForward}, {}},
      {{C::kStepForward, C::kStepForward, C::kStepForward},
       {"Team 101", "Team 100", "Team 104", "Awards"}},
      {{C::kToEnd}, {"Awards"}},
      {{C::kToEnd, C::kToEnd}, {"Awards"}},
      {{C::kToEnd, C::kStepForward}, {}},
      {{C::kToEnd, C::kStepBack}, {}},
      {{C::kToEnd, C::kToStart}, {}},
  };
  const Contest contest = ladder(5, 3);
  for (const Case& c : cases) {
    Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{1, 1, 1});
    RevealCursor cursor(contest, reveal);
    for (const Command command : c.moves) cursor.move(command);
    std::vector<std::string> cards;
    for (; cursor.card() != nullptr; cursor.nextCard()) cards.push_back(cardShown(cursor));
    EXPECT_EQ(cards, c.cards) << c.moves.size() << " moves";
  }
}

// A medallist's rank takes its medal's colour from the step that named it; a step back takes
// it away again.
TEST(RevealCursor, MedalsFromTheStepThatNamedThem) {
  const Contest contest = ladder(5, 3);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{1, 1, 1});
  RevealCursor cursor(contest, reveal);
  const auto medalOf = [&cursor](uint32_t team) { return (*cursor.medals())[team]; };
  cursor.move(C::kStepForward);
  cursor.move(C::kStepForward);
  for (uint32_t team = 0; team < 5; ++team) EXPECT_EQ(medalOf(team), Medal::kNone) << team;
  cursor.move(C::kStepForward);
  EXPECT_EQ(medalOf(4), Medal::kGold);
  EXPECT_EQ(medalOf(0), Medal::kSilver);
  EXPECT_EQ(medalOf(1), Medal::kBronze);
  EXPECT_EQ(medalOf(2), Medal::kNone);
  cursor.move(C::kStepBack);
  EXPECT_EQ(medalOf(4), Medal::kNone);
}

TEST(RevealView, FollowsUntilAScrollAndAgainFromTheNextStep) {
  struct Case {
    Command command;
    Reaction reaction;
    bool following;  // before
    bool after;
  };
  Reaction moved;
  moved.recompute = true;
  Reaction redrawn;
  redrawn.redraw = true;
  const Case cases[] = {
      {C::kPageUp, redrawn, true, false},
      {C::kRowDown, redrawn, true, false},
      {C::kFirstPage, redrawn, true, false},
      {C::kLastPage, redrawn, true, false},
      {C::kPageUp, Reaction{}, true, true},  // no scrolling on a pipe
      {C::kStepForward, moved, false, true},
      {C::kToStart, moved, false, true},
      {C::kFaster, redrawn, false, false},
      {C::kNone, redrawn, true, true},  // play stopped
      {C::kMinuteForward, Reaction{}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(followsAfter(c.command, c.reaction, c.following), c.after)
        << static_cast<int>(c.command) << " " << c.following;
  }
}

TEST(RevealView, TheOffsetKeepsTheRevealInSight) {
  // 60 teams, the last 20 with a result to come; the very last solves and climbs to the top.
  const Contest contest = ladder(60, 20);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  RevealCursor cursor(contest, reveal);
  const auto offset = [&cursor](const ViewLimits& limits) {
    return cursor.followedOffset(limits).value_or(SIZE_MAX);
  };
  ViewLimits limits;
  limits.pageRows = 15;
  limits.teams = 60;
  EXPECT_EQ(offset(limits), 45u) << "frozen: the last row, on the last page";
  reveal.forward();
  ASSERT_EQ(reveal.lastStep()->rowTo, 0u);
  EXPECT_EQ(offset(limits), 45u) << "the climb is too far: the next row alone";
  for (int step = 2; step <= 10; ++step) reveal.forward();
  // Team 150 revealed on row 51, Team 149 next on row 50: the middle of the two on row 50,
  // seven rows down the page.
  EXPECT_EQ(reveal.focusRow(), 50u);
  EXPECT_EQ(offset(limits), 43u);
  limits.pageRows = 100;
  EXPECT_EQ(offset(limits), 0u);
  limits.pageRows = 15;
  reveal.toEnd();
  EXPECT_EQ(reveal.focusRow(), 41u) << "the last step's row";
  EXPECT_EQ(offset(limits), 34u);
}

// As the program starts it: from the frozen board.
void holdCeremony(Reveal& reveal, const Contest& contest, FakeConsole& console) {
  RevealCursor cursor(contest, reveal);
  runKeyLoop(contest, cursor, console);
}

TEST(Ceremony, OnAPipeEveryStepWritesAScreen) {
  const Contest contest = ladder(5, 3);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{1, 1, 1});
  FakeConsole console(false);
  console.later = {K::key('M'),
                   K::key('M'),
                   K::key('K'),
                   K::key('x'),
                   K::key(KeyName::kCtrlRight),
                   K::key(KeyName::kDown),
                   K::key(KeyName::kEnd),
                   K::key('M'),
                   K::key(KeyName::kHome)};
  holdCeremony(reveal, contest, console);
  // The frozen board, then one screen for each of M, M, K, End, M and Home; x, a minute jump
  // and a scroll draw nothing.
  EXPECT_EQ(console.screens(), 7);
  EXPECT_EQ(reveal.step(), 0u);
  const std::string& written = console.written();
  for (const char* line :
       {" Board frozen at 04:00:00: 3 submissions hidden\n",
        " Revealed: Team 104, B solved at minute 241 (+): rank 5 to 1\n",
        " Revealed: Team 103, B not solved (-1): stays at rank 5\n",
        " Revealed: Team 102, B not solved (-1): stays at rank 4\n", " 2 results left to reveal\n",
        " Bronze medal: Team 101; Silver medal: Team 100; Gold medal: Team 104; "
        "Winner: Team 104; First to solve B: Team 104\n"}) {
    EXPECT_NE(written.find(line), std::string::npos) << line;
  }
  EXPECT_NE(written.find("{B}  ?1{-}"), std::string::npos) << "pending cells in blue";
}

TEST(Ceremony, EscEndsAtOnce) {
  const Contest contest = ladder(5, 3);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  FakeConsole console(false);
  console.later = {K::key(KeyName::kEscape), K::key('M')};
  holdCeremony(reveal, contest, console);
  EXPECT_EQ(console.screens(), 1);
  EXPECT_EQ(reveal.step(), 0u);
}

// The team rows of a frame, by name.
std::vector<std::string> namesShown(const std::vector<ScreenLine>& frame) {
  std::vector<std::string> names;
  for (size_t i = kLinesAboveTable; i + kLinesBelowTable < frame.size(); ++i) {
    const std::string line = textOf(frame[i]);
    const size_t at = line.find("Team ");
    if (at != std::string::npos) names.push_back(line.substr(at, 8));
  }
  return names;
}

// Keeps the team rows of every frame.
class FrameRows : public FakeConsole {
 public:
  FrameRows() : FakeConsole(true) {}
  void showFrame(const std::vector<ScreenLine>& frame, Window window) override {
    FakeConsole::showFrame(frame, window);
    shown.push_back(namesShown(frame));
  }
  std::vector<std::vector<std::string>> shown;
};

TEST(Ceremony, TheFullScreenViewFollowsTheReveal) {
  const Contest contest = ladder(60, 20);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  struct Step {
    ConsoleEvent event;
    std::vector<std::string> shown;     // among the rows in sight
    std::vector<std::string> notShown;  // not
    const char* what;
  };
  const Step steps[] = {
      {{ConsoleEvent::Kind::kResume},
       {"Team 159", "Team 145"},
       {"Team 144"},
       "the frozen board: the lowest row in sight"},
      {K::key('M'),
       {"Team 158", "Team 144"},
       {"Team 159"},
       "Team 159 climbed out of sight; the next row to reveal is in it"},
      {K::key(KeyName::kCtrlHome),
       {"Team 159", "Team 100"},
       {"Team 158"},
       "Ctrl+Home shows the top: Team 159 ranked first"},
      {{ConsoleEvent::Kind::kResize},
       {"Team 159", "Team 100"},
       {},
       "scrolled: a resize does not take the view back"},
      {K::key('M'), {"Team 158", "Team 157"}, {"Team 100"}, "the next step follows again"},
      {K::key(KeyName::kEnd), {}, {}, "at the end: the list of awards over the board"},
      {K::key('x'),
       {"Team 141", "Team 140"},
       {"Team 100"},
       "the list taken away: the last step's row"},
  };
  FrameRows console;
  console.size = Window{24, 80};  // 15 team rows
  for (const Step& step : steps) console.later.push_back(step.event);
  holdCeremony(reveal, contest, console);
  ASSERT_EQ(console.shown.size(), 1 + std::size(steps));
  EXPECT_EQ(console.shown[0], console.shown[1]) << "the first frame is the frozen board's";
  for (size_t i = 0; i < std::size(steps); ++i) {
    const std::vector<std::string>& names = console.shown[i + 1];
    for (const std::string& name : steps[i].shown) {
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
          << steps[i].what << ": " << name << " not in sight";
    }
    for (const std::string& name : steps[i].notShown) {
      EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end())
          << steps[i].what << ": " << name << " in sight";
    }
  }
}

}  // namespace

namespace {

std::string frameText(const std::vector<ScreenLine>& frame) {
  std::string text;
  for (const ScreenLine& line : frame) text += textOf(line) + "\n";
  return text;
}

// The line of `frame` that shows `name`, with whether any of it is bold or on the first
// solve's background.
struct RowShown {
  std::string text;
  bool bold = false;
  bool firstSolve = false;
};
RowShown rowOf(const std::vector<ScreenLine>& frame, const std::string& name) {
  for (const ScreenLine& line : frame) {
    RowShown row;
    for (const Span& span : line.spans) {
      row.text += span.text;
      row.bold = row.bold || span.colour == Colour::kBold;
      row.firstSolve = row.firstSolve || span.colour == Colour::kFirstSolve;
    }
    if (row.text.find(name + " ") != std::string::npos) return row;
  }
  return {};
}

// The board's marks in a ceremony, as in a replay: who moved and how far, the team of the
// last result in bold, a result that is a problem's first solve on its background, and on
// the footer line what is frozen and how many results are out; the key help the ceremony's.
TEST(Ceremony, TheFullScreenViewMarksTheReveal) {
  const Contest contest = ladder(5, 3);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{1, 1, 1});
  FakeConsole console(true);
  console.size = Window{24, 100};
  console.later = {K::key('M'), K::key('M'), K::key('?')};
  holdCeremony(reveal, contest, console);
  ASSERT_EQ(console.shown.size(), 4u);
  const std::string up = "\xe2\x96\xb2" "4";
  const std::string down = "\xe2\x96\xbc" "1";

  const std::string frozen = frameText(console.shown[0]);
  EXPECT_NE(frozen.find("frozen at 04:00:00 \xc2\xb7 revealed 0 of 3 \xc2\xb7 minute"),
            std::string::npos)
      << frozen;
  EXPECT_EQ(frozen.find("\xe2\x96"), std::string::npos) << "no marks on the frozen board";

  // Team 104 solves B, the first to, and climbs from 5 to 1; the others go down one.
  const std::vector<ScreenLine>& climbed = console.shown[1];
  const RowShown winner = rowOf(climbed, "Team 104");
  EXPECT_EQ(winner.text.substr(0, 12), "  1 Team 104");
  EXPECT_NE(winner.text.find(" " + up), std::string::npos) << winner.text;
  EXPECT_TRUE(winner.bold);
  EXPECT_TRUE(winner.firstSolve);
  const RowShown second = rowOf(climbed, "Team 100");
  EXPECT_NE(second.text.find(" " + down), std::string::npos) << second.text;
  EXPECT_FALSE(second.bold);
  EXPECT_NE(frameText(climbed).find("revealed 1 of 3"), std::string::npos);

  // Team 103 is rejected and stays: no one moves, its name is the bold one.
  const std::vector<ScreenLine>& stayed = console.shown[2];
  EXPECT_EQ(frameText(stayed).find("\xe2\x96"), std::string::npos);
  EXPECT_TRUE(rowOf(stayed, "Team 103").bold);
  EXPECT_FALSE(rowOf(stayed, "Team 104").bold);

  const std::string help = frameText(console.shown[3]);
  EXPECT_NE(help.find("reveal the next result"), std::string::npos) << help;
  EXPECT_EQ(help.find("apply the next submission"), std::string::npos);
}

// The colour of the rank cell of the row that shows `name`: the first span's, where it
// holds the rank.
Colour rankColour(const std::vector<ScreenLine>& frame, const std::string& name) {
  for (const ScreenLine& line : frame) {
    if (textOf(line).find(name + " ") != std::string::npos && !line.spans.empty()) {
      return line.spans.front().colour;
    }
  }
  return Colour::kRed;
}

// In the full-screen view a step that names awards shows a card for each team, in turn, a
// key each (a key while a card shows does nothing else, a step key neither), then the list of
// every award at the end; medallists' ranks keep their medal's colour. Keys from a pipe show
// no card: each step key steps.
TEST(Ceremony, CardsInTurnThenTheList) {
  const Contest contest = ladder(5, 3);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{1, 1, 1});
  FakeConsole console(true);
  console.size = Window{24, 80};
  console.later = {K::key('M'), K::key('M'), K::key('M'), K::key('M'),
                   K::key('x'), K::key(KeyName::kLeft), K::key('x')};
  holdCeremony(reveal, contest, console);
  ASSERT_EQ(console.shown.size(), 8u);
  EXPECT_EQ(reveal.step(), 3u) << "the keys over the cards stepped nothing";
  const std::string box = "\xe2\x94\x82";
  struct Frame {
    size_t index;
    std::vector<std::string> shown;  // in the frame's text
  };
  const Frame frames[] = {
      {3, {"Team 101", "Bronze medal"}},
      {4, {"Team 100", "Silver medal"}},
      {5, {"Team 104", "Winner", "Gold medal", "First to solve B"}},
      {6,
       {"Awards", "Winner: Team 104", "Gold medal: Team 104", "Silver medal: Team 100",
        "Bronze medal: Team 101", "First to solve A: Team 100", "First to solve B: Team 104"}},
  };
  // What the box shows: the text between its sides on each line.
  const auto inBox = [&box](const std::vector<ScreenLine>& frame) {
    std::string inside;
    for (const ScreenLine& line : frame) {
      const std::string text = textOf(line);
      const size_t left = text.find(box);
      const size_t right = text.rfind(box);
      if (left != std::string::npos && right > left) {
        inside += text.substr(left + box.size(), right - left - box.size()) + "\n";
      }
    }
    return inside;
  };
  for (const Frame& frame : frames) {
    const std::string text = inBox(console.shown[frame.index]);
    for (const std::string& wanted : frame.shown) {
      EXPECT_NE(text.find(wanted), std::string::npos) << frame.index << ": " << wanted << "\n"
                                                      << text;
    }
  }
  EXPECT_EQ(inBox(console.shown[3]).find("Silver medal"), std::string::npos);
  EXPECT_EQ(inBox(console.shown[5]).find("Team 100"), std::string::npos);
  EXPECT_EQ(frameText(console.shown[2]).find(box), std::string::npos) << "no card: no awards";
  const std::vector<ScreenLine>& board = console.shown[7];
  EXPECT_EQ(frameText(board).find(box), std::string::npos) << "the cards all taken away";
  EXPECT_EQ(rankColour(board, "Team 104"), Colour::kGold);
  EXPECT_EQ(rankColour(board, "Team 100"), Colour::kSilver);
  EXPECT_EQ(rankColour(board, "Team 101"), Colour::kBronze);
  EXPECT_EQ(rankColour(board, "Team 102"), Colour::kGrey);
  EXPECT_EQ(rankColour(console.shown[2], "Team 104"), Colour::kGrey) << "not named yet";

  Reveal piped(contest, rulesFor(contest), kFreeze, Medals{1, 1, 1});
  FakeConsole pipe(false);
  pipe.later = {K::key('M'), K::key('M'), K::key('M'), K::key(KeyName::kLeft)};
  holdCeremony(piped, contest, pipe);
  EXPECT_EQ(piped.step(), 2u);
  EXPECT_EQ(pipe.screens(), 5);
  EXPECT_EQ(pipe.written().find("{gold}"), std::string::npos);
}

}  // namespace
