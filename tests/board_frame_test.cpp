// The board of the full-screen view, frame by frame, without a terminal: the columns fitted
// to windows of every width, the marks it adds to the standings, and the footer's position.
#include "view/board_frame.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/keys.h"
#include "contest_builder.h"
#include "recording_sink.h"
#include "view/board_marks.h"
#include "view/board_texts.h"
#include "view/board_view.h"
#include "view/key_help.h"
#include "frame_text.h"

namespace {

const Utf8Charset kUtf8;
const SingleByteCharset kBytes;

// The text of a line as characters, one a column: every text here is ASCII but for the marks
// the view writes itself ("…", "▲", "▼", "·"), a column each.
std::u32string columnsOf(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) code = code << 6 | (text[i + k] & 0x3F);
    out.push_back(code);
    i += length;
  }
  return out;
}

std::string utf8Of(const std::u32string& text) {
  std::string out;
  for (const char32_t code : text) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// Columns [from, from + count) of a line, as text.
std::string columnsAt(const ScreenLine& line, size_t from, size_t count) {
  const std::u32string text = columnsOf(textOf(line));
  if (from >= text.size()) return std::string();
  return utf8Of(text.substr(from, count));
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The colour of the character in column `column` of a line.
Colour colourAt(const ScreenLine& line, size_t column) {
  size_t at = 0;
  for (const Span& span : line.spans) {
    const size_t columns = columnsOf(span.text).size();
    if (column < at + columns) return span.colour;
    at += columns;
  }
  return Colour::kGrey;
}

struct Board {
  Contest contest;
  Standings standings;
};

std::vector<ScreenLine> frameOf(const Board& board, Window window, BoardFrameRequest request = {},
                                const Charset& charset = kUtf8) {
  request.window = window;
  return boardFrame(board.contest, board.standings, request, charset);
}

std::vector<TeamSpec> teamsNamed(size_t count, const std::string& stem = "Team ") {
  std::vector<TeamSpec> teams;
  for (size_t i = 0; i < count; ++i) {
    teams.push_back({static_cast<int32_t>(i + 1), stem + std::to_string(i + 1)});
  }
  return teams;
}

// `teams` teams and `problems` problems; the first team solved every problem at minute
// p + 1 with p rejections, so that every cell shows its column: "+", "+1", "+2", ...
Board solvedBoard(size_t teams, int32_t problems) {
  Board board{buildContest(teamsNamed(teams), problems, {}, 18000, "Wide"), {}};
  board.standings = standingsByHand(board.contest);
  for (int32_t p = 0; p < problems; ++p) setCell(board.standings, 0, p, p + 1, p % 10, 1);
  board.standings.rows[0].solvedCount = problems;
  board.standings.rows[0].penalty = 4321;
  for (size_t row = 1; row < teams; ++row) board.standings.rows[row].rank = 2;
  return board;
}

// ---- The columns at every width --------------------------------------------------------

TEST(BoardFrame, EveryWidthKeepsRankNameAndTotalsAndScrollsTheProblems) {
  const Board board = solvedBoard(3, 26);
  for (size_t width = 20; width <= 300; ++width) {
    for (const size_t first : {size_t{0}, size_t{5}, size_t{1000}}) {
      SCOPED_TRACE("width " + std::to_string(width) + " from problem " + std::to_string(first));
      BoardFrameRequest request;
      request.firstProblem = first;
      const std::vector<ScreenLine> frame = frameOf(board, Window{40, width}, request);
      const BoardColumns columns = fitBoard(boardShape(board.contest, 22), width, first);
      ASSERT_EQ(frame.size(), 6u + 3u + 3u);
      for (const ScreenLine& line : frame) EXPECT_LE(line.columns, width);

      const std::string header = textOf(frame[5]);
      const std::string row = textOf(frame[6]);
      // The totals stay, the header's over them.
      EXPECT_EQ(header.substr(header.size() - 13), "   Prob  Time");
      EXPECT_EQ(row.substr(row.size() - 11), "   26  4321");
      // The rank and as much of the name as there is room for.
      EXPECT_EQ(row.substr(0, 4), "  1 ");
      const std::string name = columnsAt(frame[6], 4, columns.nameColumns);
      if (columns.nameColumns >= 7) {
        EXPECT_EQ(trimmed(name), "Team 1");
      } else {
        EXPECT_EQ(columnsOf(name).size(), columns.nameColumns);
        EXPECT_EQ(name.substr(0, std::min<size_t>(columns.nameColumns - 1, 5)),
                  std::string("Team 1").substr(0, std::min<size_t>(columns.nameColumns - 1, 5)));
      }
      EXPECT_GE(columns.nameColumns, 1u);

      // The problem columns shown follow one another from the first shown, each letter over
      // its own cell, with a mark at an edge where more are hidden.
      const size_t table = 4 + columns.nameColumns + 1;
      EXPECT_EQ(columnsAt(frame[5], table, 1), columns.moreBefore ? "<" : " ");
      size_t at = table + (columns.moreBefore ? 1 : 0);
      for (size_t p = columns.firstProblem; p < columns.firstProblem + columns.problems; ++p) {
        const std::string letters = problemLetters(static_cast<int32_t>(p));
        EXPECT_EQ(columnsAt(frame[5], at, 4), std::string(4 - letters.size(), ' ') + letters);
        const std::string cell = p % 10 == 0 ? "   +" : "  +" + std::to_string(p % 10);
        EXPECT_EQ(columnsAt(frame[6], at, 4), cell) << "problem " << p;
        at += 4;
      }
      if (columns.moreAfter) {
        EXPECT_EQ(columnsAt(frame[5], at, 1), ">");
      }
      // Where not one column fits, the name has taken the room of the marks.
      if (columns.problems > 0) {
        EXPECT_EQ(columns.moreBefore, columns.firstProblem > 0);
        EXPECT_EQ(columns.moreAfter, columns.firstProblem + columns.problems < 26);
      } else {
        EXPECT_FALSE(columns.moreBefore || columns.moreAfter);
      }
      if (columns.problems == 26) {
        EXPECT_FALSE(columns.moreBefore || columns.moreAfter);
      } else if (columns.problems > 0) {
        // Cut: the table fills the window but for less than a problem column and a mark.
        EXPECT_GT(tableColumns(columns) + kProblemColumns + 2, width);
      }
      // Scrolled to the end, the last column shows.
      if (first == 1000 && columns.problems > 0) {
        EXPECT_EQ(columns.firstProblem + columns.problems, 26u);
      }
    }
  }
}

TEST(BoardFrame, AWiderWindowStretchesNothing) {
  const Board board = solvedBoard(3, 4);
  RecordingSink pipe;
  ScreenStream out(pipe);
  drawStandings(board.contest, board.standings, out);
  std::istringstream in(pipe.written);
  std::vector<std::string> pipeLines;
  for (std::string line; std::getline(in, line);) pipeLines.push_back(line);
  for (const size_t width : {80u, 150u, 300u}) {
    const std::vector<ScreenLine> frame = frameOf(board, Window{40, width});
    // Header and rows are those of a pipe, where nobody moved.
    for (size_t line = 5; line < 9; ++line) EXPECT_EQ(textOf(frame[line]), pipeLines[line]);
  }
}

TEST(BoardFrame, TheFittingTable) {
  struct Case {
    const char* name;
    BoardShape shape;
    size_t window;
    size_t first;
    BoardColumns expected;
  };
  // Rank, name, first problem, problems shown, marks before and after, move column.
  const Case cases[] = {
      {"all fit", {3, 10, 22, true}, 100, 0, {3, 22, 0, 10, false, false, 3}},
      {"all fit, exactly", {3, 10, 22, true}, 3 + 1 + 22 + 1 + 40 + 11 + 3, 0,
       {3, 22, 0, 10, false, false, 3}},
      {"a column short", {3, 10, 22, true}, 80, 0, {3, 22, 0, 9, false, true, 3}},
      {"cut from the start", {3, 26, 22, true}, 80, 0, {3, 22, 0, 9, false, true, 3}},
      {"cut in the middle", {3, 26, 22, true}, 80, 5, {3, 22, 5, 9, true, true, 3}},
      {"cut, the last page", {3, 26, 22, true}, 80, 99, {3, 22, 17, 9, true, false, 3}},
      {"the move marks give way to the first column", {3, 26, 22, true}, 3 + 1 + 22 + 1 + 5 + 13,
       0, {3, 22, 0, 1, false, true, 0}},
      {"no column: the name gives way", {3, 26, 22, true}, 30, 0, {3, 12, 0, 0, false, false, 0}},
      {"20 columns", {3, 26, 22, true}, 20, 0, {3, 2, 0, 0, false, false, 0}},
      {"5-digit ranks", {30000, 26, 22, true}, 80, 0, {5, 22, 0, 8, false, true, 7}},
      {"4-digit ranks", {1000, 3, 22, true}, 80, 0, {4, 22, 0, 3, false, false, 6}},
      {"no problems", {3, 0, 22, true}, 80, 0, {3, 22, 0, 0, false, false, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardColumns got = fitBoard(c.shape, c.window, c.first);
    EXPECT_EQ(got.rankColumns, c.expected.rankColumns);
    EXPECT_EQ(got.nameColumns, c.expected.nameColumns);
    EXPECT_EQ(got.firstProblem, c.expected.firstProblem);
    EXPECT_EQ(got.problems, c.expected.problems);
    EXPECT_EQ(got.moreBefore, c.expected.moreBefore);
    EXPECT_EQ(got.moreAfter, c.expected.moreAfter);
    EXPECT_EQ(got.moveColumns, c.expected.moveColumns);
    EXPECT_LE(tableColumns(got), std::max<size_t>(c.window, 3 + 2 + 1 + 13));
  }
}

// ---- Ranks, labels ---------------------------------------------------------------------

TEST(BoardFrame, RanksOfOneFourAndFiveDigitsLineUp) {
  constexpr size_t kTeams = 12345;
  Board board{buildContest(teamsNamed(kTeams), 2, {}, 18000), {}};
  board.standings = standingsByHand(board.contest);
  for (size_t row = 0; row < kTeams; ++row) {
    board.standings.rows[row].rank = static_cast<int32_t>(row + 1);
  }
  setCell(board.standings, 0, 0, 5, 0, 1);
  for (const size_t offset : {size_t{0}, size_t{1233}, size_t{12340}}) {
    SCOPED_TRACE(offset);
    BoardFrameRequest request;
    request.rowOffset = offset;
    const std::vector<ScreenLine> frame = frameOf(board, Window{12, 80}, request);
    const std::string rank = std::to_string(offset + 1);
    EXPECT_EQ(textOf(frame[6]).substr(0, 6), std::string(5 - rank.size(), ' ') + rank + " ");
    // The letter A over the last column of the first cell, in every row.
    const size_t a = 5 + 1 + 22 + 1 + 3;
    EXPECT_EQ(columnsAt(frame[5], a, 1), "A");
    EXPECT_EQ(columnsAt(frame[5], 5 + 8, 4), "Team") << "over the names as on a pipe, moved with the ranks";
    for (size_t line = 6; line < 9; ++line) {
      EXPECT_EQ(columnsAt(frame[line], a, 1), line == 6 && offset == 0 ? "+" : ".");
      EXPECT_EQ(columnsAt(frame[line], 5, 1), " ") << "every rank in the same five columns";
    }
  }
}

TEST(BoardFrame, ProblemsPastZAreLetteredAsSpreadsheetColumns) {
  struct Case {
    int32_t index;
    const char* letters;
  };
  const Case cases[] = {{0, "A"},     {25, "Z"},     {26, "AA"},   {27, "AB"},  {51, "AZ"},
                        {52, "BA"},   {701, "ZZ"},   {702, "AAA"}, {-1, "?"},
                        {2147483647, "FXSHRXX"}};
  for (const Case& c : cases) EXPECT_EQ(problemLetters(c.index), c.letters) << c.index;

  Board board{buildContest(teamsNamed(2), 30, {{60, "OK", 1, 27}}, 18000), {}};
  board.standings = standingsAt(board.contest, 1);
  const std::vector<ScreenLine> frame = frameOf(board, Window{20, 300});
  EXPECT_NE(textOf(frame[5]).find("   Y   Z  AA  AB  AC  AD   Prob  Time"), std::string::npos)
      << textOf(frame[5]);
  EXPECT_EQ(trimmed(textOf(frame[2])), " Last success : 00:01:00 Team 1, AB OK");
  // Files and pipes keep the character after Z.
  RecordingSink pipe;
  ScreenStream out(pipe);
  drawStandings(board.contest, board.standings, out);
  EXPECT_NE(pipe.written.find("   Y   Z   [   \\   ]   ^   Prob  Time"), std::string::npos);
  EXPECT_NE(pipe.written.find("Team 1, \\ OK"), std::string::npos);
}

TEST(BoardFrame, AFeedsLabelsAreItsOwn) {
  Board board{buildContest(teamsNamed(1), 2, {}, 18000), {}};
  board.contest.problemLabels = {"hello", "B2"};
  board.standings = standingsByHand(board.contest);
  const std::vector<ScreenLine> frame = frameOf(board, Window{20, 100});
  EXPECT_NE(textOf(frame[5]).find(" hel  B2   Prob  Time"), std::string::npos) << textOf(frame[5]);
}

// ---- First solves ----------------------------------------------------------------------

TEST(BoardFrame, TheFirstSolveOfEachProblemStandsOnItsOwnBackground) {
  // A: teams 1 and 2 both at 01:40, team 1's run first in the log; then team 3 later.
  // B: team 3 after two rejections. C: rejected only. D: nobody.
  Board board{buildContest(teamsNamed(3), 4,
                           {{100, "OK", 1, 0},
                            {100, "OK", 2, 0},
                            {300, "WA", 3, 1},
                            {400, "WA", 3, 1},
                            {500, "OK", 3, 1},
                            {600, "OK", 3, 0},
                            {700, "WA", 1, 2}},
                           18000),
              {}};
  board.standings = standingsAt(board.contest, 7);
  const std::vector<ScreenLine> frame = frameOf(board, Window{20, 100});
  // Rows: Team 3 (2 solved), Team 1, Team 2.
  const size_t a = 4 + 22 + 1;  // the column of the first cell's separating space
  struct Case {
    size_t line;
    size_t problem;
    const char* cell;
    bool first;
  };
  const Case cases[] = {
      {6, 0, "   +", false},  // Team 3 on A: later
      {6, 1, "  +2", true},   // Team 3 on B: the first, after rejections
      {7, 0, "   +", true},   // Team 1 on A: first of a tie in time, first in the log
      {7, 2, "  -1", false},  // Team 1 on C: rejected
      {8, 0, "   +", false},  // Team 2 on A: the same second, later in the log
      {8, 3, "   .", false},  // nobody on D
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " " + std::to_string(c.problem));
    const size_t at = a + 4 * c.problem;
    EXPECT_EQ(columnsAt(frame[c.line], at, 4), c.cell);
    if (c.first) {
      EXPECT_EQ(colourAt(frame[c.line], at), Colour::kGrey) << "the separating space as it is";
    }
    for (size_t column = at + 1; column < at + 4; ++column) {
      const Colour colour = colourAt(frame[c.line], column);
      if (c.first) {
        EXPECT_EQ(colour, Colour::kFirstSolve);
      } else {
        EXPECT_NE(colour, Colour::kFirstSolve);
      }
    }
  }
  // A first solve as wide as its cell takes the separating space too: the row keeps its
  // columns.
  Board wide{buildContest(teamsNamed(1), 2, {}, 18000), {}};
  wide.standings = standingsByHand(wide.contest);
  setCell(wide.standings, 0, 0, 90, 123, 1);
  wide.standings.firstSolves = {FirstSolve{true, 0, 5400, 0}, FirstSolve{}};
  const std::vector<ScreenLine> wideFrame = frameOf(wide, Window{20, 100});
  EXPECT_EQ(columnsAt(wideFrame[6], a, 8), "+123   .");
  EXPECT_EQ(colourAt(wideFrame[6], a), Colour::kFirstSolve);

  // Taken back to before the tie, nobody has solved A yet: no background.
  board.standings = standingsAt(board.contest, 0);
  for (const ScreenLine& line : frameOf(board, Window{20, 100})) {
    for (const Span& span : line.spans) EXPECT_NE(span.colour, Colour::kFirstSolve);
  }
}

// ---- Totals under the table ------------------------------------------------------------

TEST(BoardFrame, TheLineUnderTheTableCountsTheTeamsThatSolvedEachProblem) {
  const Contest contest = buildContest(teamsNamed(4), 3,
                                       {{60, "OK", 1, 0},
                                        {120, "WA", 2, 0},
                                        {180, "OK", 2, 0},
                                        {240, "OK", 1, 1},
                                        {300, "CE", 3, 2},
                                        {360, "OK", 3, 0},
                                        {420, "OK", 4, 0}},
                                       18000);
  struct Case {
    int32_t cursor;
    const char* counts;
  };
  const Case cases[] = {
      {0, "   0   0   0"},  // the start
      {3, "   2   0   0"},  // mid-contest
      {5, "   2   1   0"},  // a compile error counts for nothing
      {7, "   4   1   0"},  // the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    const Board board{contest, standingsAt(contest, c.cursor)};
    const std::vector<ScreenLine> frame = frameOf(board, Window{30, 100});
    const ScreenLine& totals = frame[6 + 4];
    EXPECT_EQ(textOf(totals), std::string(4 + 16, ' ') + "solved " + c.counts);
    EXPECT_EQ(colourAt(totals, 4 + 16), Colour::kYellow);
  }
  // Counts of thousands keep to a problem's column.
  struct Compact {
    int64_t count;
    const char* text;
  };
  const Compact compact[] = {{0, "0"},         {999, "999"},      {1000, "1k"},
                             {99999, "99k"},  {100000, ".1M"},   {999999, ".9M"},
                             {1000000, "1M"}, {2147483647, "2G"}, {-3, "0"}};
  for (const Compact& c : compact) EXPECT_EQ(compactCount(c.count), c.text) << c.count;
}

// ---- Who moved, who scored -------------------------------------------------------------

TEST(BoardFrame, MoveMarksAfterAStepThatMovesSeveralRowsAndAfterOneThatMovesNone) {
  // Teams 1 to 3 solve a problem each; then team 4 solves two at once, from the bottom to
  // the top; then team 2 is rejected on a problem it has not solved: nobody moves.
  ReplayedContest replayed(buildContest(teamsNamed(4), 2,
                                        {{60, "OK", 1, 0},
                                         {120, "OK", 2, 0},
                                         {180, "OK", 3, 0},
                                         {200, "OK", 4, 0},
                                         {200, "OK", 4, 1},
                                         {300, "WA", 2, 1},
                                         {400, "CE", 3, 1}},
                                        18000));
  MoveMarks marks;
  struct Case {
    int32_t cursor;
    std::vector<std::string> rows;  // each row from the name on, trailing spaces dropped
    const char* bold;               // the name in bold
  };
  const Case cases[] = {
      // From the start, where all four shared rank 1.
      {3,
       {"1 Team 1", "2 Team 2 \xe2\x96\xbc" "1", "3 Team 3 \xe2\x96\xbc" "2",
        "4 Team 4 \xe2\x96\xbc" "3"},
       "Team 3"},
      {5,
       {"1 Team 4 \xe2\x96\xb2" "3", "2 Team 1 \xe2\x96\xbc" "1", "3 Team 2 \xe2\x96\xbc" "1",
        "4 Team 3 \xe2\x96\xbc" "1"},
       "Team 4"},
      {6, {"1 Team 4", "2 Team 1", "3 Team 2", "4 Team 3"}, "Team 2"},
      {7, {"1 Team 4", "2 Team 1", "3 Team 2", "4 Team 3"}, "Team 3"},  // not counted, but seen
  };
  replayed.engine.at(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    const std::vector<int32_t> before = ranksByTeam(replayed.engine.standings());
    const Standings& standings = replayed.engine.at(c.cursor);
    marks.step(before, ranksByTeam(standings));
    BoardFrameRequest request;
    request.window = Window{30, 100};
    request.moves = &marks.moves();
    request.boldTeam = teamOfLastRun(replayed.contest, standings, c.cursor);
    const std::vector<ScreenLine> frame = boardFrame(replayed.contest, standings, request, kUtf8);
    for (size_t row = 0; row < 4; ++row) {
      const ScreenLine& line = frame[6 + row];
      const std::string text = textOf(line);
      // The rank, the name, and whatever follows the totals.
      const size_t totalsEnd = 4 + 22 + 1 + 8 + 11;
      std::string shown = text.substr(2, 1) + " " + trimmed(text.substr(4, 22));
      if (text.size() > totalsEnd) shown += text.substr(totalsEnd);
      EXPECT_EQ(shown, c.rows[row]);
      const bool bold = trimmed(text.substr(4, 22)) == c.bold;
      EXPECT_EQ(colourAt(line, 4), bold ? Colour::kBold : Colour::kGrey) << text;
      if (text.size() > totalsEnd) {
        EXPECT_EQ(colourAt(line, totalsEnd + 1),
                  text.find("\xe2\x96\xb2") != std::string::npos ? Colour::kGreen : Colour::kRed);
      }
    }
  }
  // Without UTF-8 the arrows are ^ and v.
  replayed.engine.at(3);
  const std::vector<int32_t> before = ranksByTeam(replayed.engine.standings());
  const Standings& standings = replayed.engine.at(5);
  marks.step(before, ranksByTeam(standings));
  BoardFrameRequest request;
  request.window = Window{30, 100};
  request.moves = &marks.moves();
  const std::vector<ScreenLine> frame = boardFrame(replayed.contest, standings, request, kBytes);
  EXPECT_EQ(textOf(frame[6]).substr(4 + 22 + 1 + 8 + 11), " ^3");
  EXPECT_EQ(textOf(frame[7]).substr(4 + 22 + 1 + 8 + 11), " v1");
}

// ---- The footer line -------------------------------------------------------------------

TEST(BoardFrame, TheFooterLineSaysWhereTheReplayStands) {
  const Board board = solvedBoard(2, 2);
  struct Case {
    const char* name;
    size_t width;
    std::vector<std::string> clock;
    const Charset* charset;
    const char* line;
  };
  const std::string figures = "0 of 300";
  const Case cases[] = {
      {"all of it", 100, replayClock(1234, 5000), &kUtf8,
       "run 1,234 of 5,000 \xc2\xb7 minute 0 of 300"},
      {"without UTF-8", 100, replayClock(1234, 5000), &kBytes, "run 1,234 of 5,000 - minute 0 of 300"},
      {"a million runs", 100, replayClock(999999, 1000000), &kUtf8,
       "run 999,999 of 1,000,000 \xc2\xb7 minute 0 of 300"},
      {"the first words go first", 30, replayClock(1234, 5000), &kUtf8, "minute 0 of 300"},
      {"no room for any", 9, replayClock(1234, 5000), &kUtf8, "0 of 300"},
      {"a ceremony's", 120, {"frozen at 4:00", "37 results left", "minute"}, &kUtf8,
       "frozen at 4:00 \xc2\xb7 37 results left \xc2\xb7 minute 0 of 300"},
      {"nothing", 100, {}, &kUtf8, "0 of 300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardFrameRequest request;
    request.clock = c.clock;
    const std::vector<ScreenLine> frame = frameOf(board, Window{30, c.width}, request, *c.charset);
    const ScreenLine& footer = frame[frame.size() - 2];
    const std::u32string text = columnsOf(textOf(footer));
    const std::u32string expected = columnsOf(c.line);
    // The figures keep their column, 69, where the window is wide enough, and their red.
    const size_t end = std::min<size_t>(68 + figures.size(), c.width);
    ASSERT_EQ(text.size(), end);
    EXPECT_EQ(utf8Of(text.substr(end - expected.size())), c.line);
    EXPECT_EQ(text.substr(0, end - expected.size()), std::u32string(end - expected.size(), U' '));
    EXPECT_EQ(colourAt(footer, end - figures.size()), Colour::kRed);
    if (expected.size() > figures.size()) {
      EXPECT_EQ(colourAt(footer, end - expected.size()), Colour::kGrey);
    }
  }
}

// ---- The key help ----------------------------------------------------------------------

TEST(BoardFrame, TheKeyHelpStandsOverTheBoard) {
  const Board board = solvedBoard(30, 10);
  const auto withHelp = [&board](Window window, const Charset& charset) {
    std::vector<ScreenLine> frame = frameOf(board, window, {}, charset);
    overlayKeyHelp(frame, window, charset, keyHelpLines(KeyHelp::kReplay));
    return frame;
  };
  const std::vector<ScreenLine> frame = withHelp(Window{24, 80}, kUtf8);
  const std::vector<ScreenLine> plain = frameOf(board, Window{24, 80});
  ASSERT_EQ(frame.size(), 24u);
  std::string all;
  for (const ScreenLine& line : frame) {
    EXPECT_LE(line.columns, 80u);
    EXPECT_EQ(line.columns, columnsOf(textOf(line)).size());
    all += textOf(line) + "\n";
  }
  for (const char* key : {"Right, M", "Left, K", "Home, End", "<, >", "Shift+Page Up", "Space",
                          "/, n, N", "?, F1", "q, Esc"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
  // The board stays around the box: to its left, to its right and below it.
  EXPECT_EQ(columnsAt(frame[6], 0, 2), columnsAt(plain[6], 0, 2));
  EXPECT_EQ(columnsAt(frame[6], 62, 18), columnsAt(plain[6], 62, 18));
  EXPECT_EQ(textOf(frame[23]), textOf(plain[23]));
  EXPECT_EQ(columnsAt(frame[1], 2, 1), "\xe2\x94\x8c");
  // A window smaller than the box cuts it.
  for (const ScreenLine& line : withHelp(Window{8, 30}, kUtf8)) EXPECT_LE(line.columns, 30u);
  EXPECT_EQ(withHelp(Window{8, 30}, kUtf8).size(), 8u);
  EXPECT_EQ(columnsAt(withHelp(Window{24, 80}, kBytes)[1], 2, 1), "+");
  // A frame shorter than the box (a window of few teams) grows to hold it.
  const Board few = solvedBoard(1, 2);
  std::vector<ScreenLine> short_frame = frameOf(few, Window{40, 80});
  const size_t boxBottom = 1 + keyHelpLines(KeyHelp::kReplay).size() + 2;
  ASSERT_LT(short_frame.size(), boxBottom);
  overlayKeyHelp(short_frame, Window{40, 80}, kUtf8, keyHelpLines(KeyHelp::kReplay));
  EXPECT_EQ(short_frame.size(), boxBottom);
}

}  // namespace
