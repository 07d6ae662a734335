#include "text/frame.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "contest_builder.h"
#include "recording_sink.h"
#include "console/ansi_frame.h"
#include "view/prompt_line.h"
#include "view/standings_screen.h"
#include "frame_text.h"

namespace {

const Utf8Charset kUtf8;

// A contest and the standings drawn of it.
struct Board {
  Contest contest;
  Standings standings;
};

// The first screen of `contest`: the board as loaded.
Board loadedBoard(Contest contest) {
  Standings standings = loadedStandings(contest);
  return Board{std::move(contest), std::move(standings)};
}

std::vector<ScreenLine> drawRecorded(const Board& board, const ScreenLayout& layout = {}) {
  RecordedScreen recorded(kUtf8);
  ScreenStream out(recorded);
  drawStandings(board.contest, board.standings, out, layout);
  return recorded.lines();
}

std::vector<std::string> textsOf(const std::vector<ScreenLine>& lines) {
  std::vector<std::string> texts;
  for (const ScreenLine& line : lines) texts.push_back(textOf(line));
  return texts;
}

// The frame as the full-screen view draws it: only the rows that show.
std::vector<ScreenLine> frameOf(const Board& board, Window window, size_t offset,
                                size_t nameColumns = 0) {
  const RowRange rows = frameRows(window, board.contest.teams.size(), offset);
  return cutToWindow(drawRecorded(board, ScreenLayout{rows.first, rows.count, nameColumns}), window,
                     kUtf8);
}

// The same frame taken from the whole screen: its first 6 lines, the rows from the offset,
// its last 3 lines, each cut to the window's columns by hand.
std::vector<std::string> cutByHand(const Board& board, Window window, size_t offset) {
  std::vector<std::string> whole = textsOf(drawRecorded(board));
  const size_t teams = board.contest.teams.size();
  std::vector<std::string> lines;
  if (whole.size() <= window.rows) {
    lines = whole;
  } else {
    const size_t rows = window.rows > 9 ? window.rows - 9 : 0;
    const size_t first = std::min(offset, teams - rows);
    lines.assign(whole.begin(), whole.begin() + 6);
    lines.insert(lines.end(), whole.begin() + 6 + first, whole.begin() + 6 + first + rows);
    lines.insert(lines.end(), whole.end() - 3, whole.end());
    lines.resize(std::min(lines.size(), window.rows));
  }
  for (std::string& line : lines) line = line.substr(0, window.columns);  // ASCII names
  return lines;
}

// Teams "Team 01".. with falling solved counts in pairs, so that ranks tie: 1 1 3 3 5 5 ...
Board tiedBoard(size_t teams) {
  std::vector<TeamSpec> specs;
  for (size_t i = 0; i < teams; ++i) {
    specs.push_back({static_cast<int32_t>(i + 1),
                     "Team " + std::string(i < 9 ? "0" : "") + std::to_string(i + 1)});
  }
  Board board{buildContest(specs, 2, {}, 600, "Cup"), {}};
  board.standings = standingsByHand(board.contest);
  for (size_t i = 0; i < teams; ++i) {
    StandingsRow& row = board.standings.rows[i];
    row.rank = static_cast<int32_t>(i / 2 * 2 + 1);
    row.solvedCount = static_cast<int32_t>(teams - i / 2);
    row.penalty = 10;
  }
  return board;
}

TEST(Frame, TheWholeScreenAsOnAPipeWhenItFits) {
  const Board board = tiedBoard(5);
  RecordingSink pipe;
  ScreenStream out(pipe);
  drawStandings(board.contest, board.standings, out);
  std::vector<std::string> pipeLines;
  std::istringstream in(pipe.written);
  for (std::string line; std::getline(in, line);) pipeLines.push_back(line);

  const Window exactly{14, 80};  // 6 + 5 + 3 lines
  EXPECT_EQ(textsOf(frameOf(board, exactly, 0)), pipeLines);
  EXPECT_EQ(textsOf(frameOf(board, Window{50, 200}, 7)), pipeLines) << "no offset when it fits";
}

TEST(Frame, WindowsOfEverySizeAndOffsetCutTheSameScreen) {
  const Board board = tiedBoard(12);
  struct Case {
    Window window;
    size_t offset;
  };
  const Case cases[] = {
      {{21, 80}, 0},                  // fits exactly
      {{20, 80}, 0},                  // one line too many: 11 rows show
      {{20, 80}, 1},                  // the last page
      {{20, 80}, 99},                 // held at the last page
      {{12, 80}, 4},                  // three rows
      {{10, 80}, 11},                 // one row, the last
      {{9, 80}, 3},                   // no rows
      {{5, 80}, 0},                   // smaller than what is above and below the table
      {{1, 1}, 0},    {{20, 30}, 2},  // cut in the middle of a row
      {{20, 10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.rows) + "x" + std::to_string(c.window.columns) + " at " +
                 std::to_string(c.offset));
    const std::vector<ScreenLine> frame = frameOf(board, c.window, c.offset);
    EXPECT_EQ(textsOf(frame), cutByHand(board, c.window, c.offset));
    EXPECT_LE(frame.size(), c.window.rows);
    for (const ScreenLine& line : frame) EXPECT_LE(line.columns, c.window.columns);
  }
}

TEST(Frame, RowsKeepTheirCompetitionRanks) {
  const Board board = tiedBoard(12);
  // Offset 3 starts inside the tie of rows 2 and 3, which share rank 3.
  const std::vector<std::string> lines = textsOf(frameOf(board, Window{12, 80}, 3));
  EXPECT_EQ(lines[6].substr(0, 12), "  3 Team 04 ");
  EXPECT_EQ(lines[7].substr(0, 12), "  5 Team 05 ");
  EXPECT_EQ(lines[8].substr(0, 12), "  5 Team 06 ");
}

TEST(Frame, ACutKeepsTheColoursOfWhatIsShown) {
  Board board{buildContest({{1, "Alpha"}}, 2, {}, 600), {}};
  board.standings = standingsByHand(board.contest);
  setCell(board.standings, 0, 0, 5, 12, 1);
  board.standings.rows[0].solvedCount = 1;
  board.standings.rows[0].penalty = 245;
  // The cell " +12" stands in columns 28 to 31; cut after its "+1".
  const std::vector<ScreenLine> frame = frameOf(board, Window{24, 30}, 0);
  const ScreenLine& row = frame[6];
  EXPECT_EQ(textOf(row), "  1 Alpha                   +1");
  EXPECT_EQ(row.columns, 30u);
  ASSERT_EQ(row.spans.size(), 2u);
  EXPECT_EQ(row.spans[1].colour, Colour::kGreen);
  EXPECT_EQ(row.spans[1].text, " +1");
  EXPECT_EQ(frame[5].spans[0].colour, Colour::kYellow) << "the header";
}

TEST(Frame, ACutInAWideNameLeavesOutTheCharacterItWouldSplit) {
  const Board board =
      loadedBoard(buildContest({{1, "\xe6\x9d\xb1\xe4\xba\xac\xe5\xa4\xa7\xe5\xad\xa6"}}, 1, {}));
  // "  1 " and then 東 in columns 5-6, 京 in 7-8, 大 in 9-10.
  const std::vector<ScreenLine> frame = frameOf(board, Window{24, 9}, 0);
  EXPECT_EQ(textOf(frame[6]), "  1 \xe6\x9d\xb1\xe4\xba\xac");
  EXPECT_EQ(frame[6].columns, 8u);
}

TEST(Frame, TheHintStandsInTheCreditLinesFreeSpace) {
  const Board board = tiedBoard(2);
  std::vector<ScreenLine> lines = drawRecorded(board);
  putHint(lines, "playing x4");
  EXPECT_EQ(textOf(lines.back()), textOf(drawRecorded(board).back()).replace(1, 10, "playing x4"));
  EXPECT_EQ(lines.back().spans[1].colour, Colour::kYellow);
}

TEST(AnsiFrame, RedrawsInPlaceWithoutClearing) {
  std::vector<ScreenLine> frame(3);
  frame[0].spans = {{Colour::kGrey, "ab"}};
  frame[0].columns = 2;
  frame[1].spans = {{Colour::kGrey, "cd"}, {Colour::kRed, "ef"}};
  frame[1].columns = 4;
  frame[2].spans = {{Colour::kGreen, "ghij"}};
  frame[2].columns = 4;
  // A window of four columns: the last two lines fill it and get no erase of their own.
  EXPECT_EQ(ansiFrame(frame, Window{5, 4}, true),
            "\x1b[0m\x1b[H"
            "ab\x1b[K\r\n"
            "cd\x1b[91mef\r\n"
            "\x1b[92mghij\r\n\x1b[J"
            "\x1b[0m");
  EXPECT_EQ(ansiFrame(frame, Window{3, 8}, false),
            "\x1b[H"
            "ab\x1b[K\r\n"
            "cdef\x1b[K\r\n"
            "ghij\x1b[K");
  EXPECT_EQ(ansiLastView(frame, Window{5, 4}, true),
            "ab\x1b[K\r\n"
            "cd\x1b[91mef\x1b[0m\r\n"
            "\x1b[92mghij\x1b[0m\r\n");
  EXPECT_EQ(ansiFrame({}, Window{5, 4}, false), "\x1b[H\x1b[J");
}

TEST(AnsiFrame, AttributesEndWithAResetAndShowWithoutColoursToo) {
  std::vector<ScreenLine> frame(1);
  frame[0].spans = {{Colour::kBold, "Al"},      {Colour::kGrey, " "},      {Colour::kFirstSolve, "+"},
                    {Colour::kGreen, "+1"},     {Colour::kFirstSolve, "+2"}, {Colour::kRed, "-1"},
                    {Colour::kBold, "x"}};
  frame[0].columns = 11;
  struct Case {
    bool colours;
    const char* bytes;
  };
  const Case cases[] = {
      // Bold and the background end only with a reset, before an erase too; a colour after
      // one starts afresh.
      {true,
       "\x1b[0m\x1b[H\x1b[1mAl\x1b[0m \x1b[97;42m+\x1b[0m\x1b[92m+1\x1b[0m\x1b[97;42m+2"
       "\x1b[0m\x1b[91m-1\x1b[0m\x1b[1mx\x1b[0m\x1b[K"},
      // Without colours: bold, and a first solve reversed; nothing else.
      {false, "\x1b[H\x1b[1mAl\x1b[0m \x1b[7m+\x1b[0m+1\x1b[7m+2\x1b[0m-1\x1b[1mx\x1b[0m\x1b[K"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ansiFrame(frame, Window{1, 20}, c.colours), c.bytes) << c.colours;
  }
  EXPECT_EQ(ansiLastView(frame, Window{1, 20}, false),
            "\x1b[1mAl\x1b[0m \x1b[7m+\x1b[0m+1\x1b[7m+2\x1b[0m-1\x1b[1mx\x1b[0m\x1b[K\r\n");
}

// A ceremony's medals: black on their backgrounds, each ended by a reset; without colours
// each reversed, one after another too.
TEST(AnsiFrame, MedalsOnTheirBackgroundsOrReversed) {
  std::vector<ScreenLine> frame(1);
  frame[0].spans = {{Colour::kGold, "1"},   {Colour::kGrey, " A "}, {Colour::kSilver, "2"},
                    {Colour::kBronze, "3"}, {Colour::kGreen, "+"}};
  frame[0].columns = 7;
  EXPECT_EQ(ansiFrame(frame, Window{1, 20}, true),
            "\x1b[0m\x1b[H\x1b[30;103m1\x1b[0m A \x1b[30;47m2\x1b[0m\x1b[30;43m3\x1b[0m"
            "\x1b[92m+\x1b[K\x1b[0m");
  EXPECT_EQ(ansiFrame(frame, Window{1, 20}, false),
            "\x1b[H\x1b[7m1\x1b[0m A \x1b[7m2\x1b[0m\x1b[7m3\x1b[0m+\x1b[K");
}

// The followed team's row in reverse video, and colours on it again after each change:
// the normal colour's sequence ends reverse video too. Reverse ends before the erase.
TEST(AnsiFrame, ALineInReverseVideo) {
  std::vector<ScreenLine> frame(2);
  frame[0].spans = {{Colour::kGrey, "ab"}, {Colour::kGreen, "+"}, {Colour::kGrey, "c"}};
  frame[0].columns = 4;
  frame[0].reverse = true;
  frame[1].spans = {{Colour::kGrey, "d"}};
  frame[1].columns = 1;
  EXPECT_EQ(ansiFrame(frame, Window{2, 8}, true),
            "\x1b[0m\x1b[H"
            "\x1b[7mab\x1b[92m\x1b[7m+\x1b[0m\x1b[7mc\x1b[27m\x1b[K\r\n"
            "d\x1b[K");
  EXPECT_EQ(ansiFrame(frame, Window{2, 8}, false),
            "\x1b[H"
            "\x1b[7mab+c\x1b[27m\x1b[K\r\n"
            "d\x1b[K")
      << "reverse video without colours too (NO_COLOR)";
}

TEST(Frame, TheRowInReverseVideoWhereTheFrameShowsIt) {
  struct Case {
    const char* what;
    size_t teams;
    Window window;
    size_t offset;
    size_t row;
    int line;  // the frame's line in reverse video; -1 for none
  };
  const Case cases[] = {
      {"the first row of the page", 30, {19, 80}, 5, 5, 6},
      {"the last row of the page", 30, {19, 80}, 5, 14, 15},
      {"just above the page", 30, {19, 80}, 5, 4, -1},
      {"just below the page", 30, {19, 80}, 5, 15, -1},
      {"a board that fits", 5, {50, 80}, 0, 2, 8},
      {"a window with no room for rows", 30, {8, 80}, 0, 0, -1},
  };
  for (const Case& c : cases) {
    const Board board = tiedBoard(c.teams);
    const RowRange rows = frameRows(c.window, c.teams, c.offset);
    std::vector<ScreenLine> frame = frameOf(board, c.window, c.offset);
    reverseTeamRow(frame, rows, c.row);
    for (size_t i = 0; i < frame.size(); ++i) {
      EXPECT_EQ(frame[i].reverse, static_cast<int>(i) == c.line) << c.what << ", line " << i;
    }
    if (c.line >= 0) {
      const std::string name = "Team " + std::string(c.row < 9 ? "0" : "") +
                               std::to_string(c.row + 1);
      EXPECT_NE(textOf(frame[static_cast<size_t>(c.line)]).find(name), std::string::npos)
          << c.what;
    }
  }
}

TEST(PromptLine, Table) {
  struct Case {
    const char* what;
    std::string text;
    bool noMatch;
    size_t columns;
    std::string shown;
    std::vector<Colour> colours;  // each span's
  };
  const Case cases[] = {
      {"empty: a hint", "", false, 80, "/  part of a team's name; Enter: keep it, Esc: back",
       {Colour::kGrey, Colour::kYellow}},
      {"a text that matches", "Team", false, 80, "/Team", {Colour::kGrey}},
      {"no match", "xyz", true, 80, "/xyz  no team's name contains this",
       {Colour::kGrey, Colour::kRed}},
      {"Cyrillic", "Гамма", false, 80, "/Гамма", {Colour::kGrey}},
      {"too long: the end stays in sight", "abcdefghij", false, 6, "/fghij", {Colour::kGrey}},
      {"no room for all of the note", "abc", true, 10, "/abc  no t",
       {Colour::kGrey, Colour::kRed}},
      {"wide characters give way whole", "漢字漢字", false, 6, "/漢字", {Colour::kGrey}},
      {"a control character shows as ?", "a\x1b[2J", false, 80, "/a?[2J", {Colour::kGrey}},
  };
  for (const Case& c : cases) {
    const ScreenLine line = promptLine(c.text, c.noMatch, kUtf8, c.columns);
    EXPECT_EQ(textOf(line), c.shown) << c.what;
    EXPECT_LE(line.columns, c.columns) << c.what;
    std::vector<Colour> colours;
    for (const Span& span : line.spans) colours.push_back(span.colour);
    EXPECT_EQ(colours, c.colours) << c.what;
  }
}

TEST(PromptLine, GoesOnTheWindowsLastRow) {
  ScreenLine prompt;
  prompt.spans = {{Colour::kGrey, "/x"}};
  const Board board = tiedBoard(2);
  // A frame shorter than the window: blank lines down to the last row.
  std::vector<ScreenLine> frame = frameOf(board, Window{20, 80}, 0);
  const size_t drawn = frame.size();
  ASSERT_LT(drawn, 19u);
  putBottomLine(frame, Window{20, 80}, prompt);
  ASSERT_EQ(frame.size(), 20u);
  EXPECT_EQ(textOf(frame[19]), "/x");
  EXPECT_EQ(textOf(frame[18]), "");
  EXPECT_EQ(textOf(frame[drawn - 1]), textOf(frameOf(board, Window{20, 80}, 0).back()));
  // A frame that fills the window: the prompt takes the place of its last line.
  frame = frameOf(tiedBoard(30), Window{19, 80}, 0);
  ASSERT_EQ(frame.size(), 19u);
  putBottomLine(frame, Window{19, 80}, prompt);
  ASSERT_EQ(frame.size(), 19u);
  EXPECT_EQ(textOf(frame[18]), "/x");
}

// The lined-up layout of the full-screen view.
TEST(AlignedNames, RowsLineUpWhateverTheNames) {
  const std::string name23(23, 'b');
  const std::string name40(40, 'c');
  const std::string name41 = std::string(40, 'd') + "x";
  std::string cjk42;  // 21 wide characters: cut to 39 columns, the 20th would straddle
  for (int i = 0; i < 21; ++i) cjk42 += "\xe6\x9d\xb1";
  struct Case {
    const char* name;
    std::vector<TeamSpec> teams;
    size_t columns;
  };
  const Case cases[] = {
      {"all short", {{1, "Alpha"}, {2, "Beta"}}, 22},
      {"one of 23", {{1, "Alpha"}, {2, name23}}, 23},
      {"one of 40", {{1, "Alpha"}, {2, name40}}, 40},
      {"one of 41", {{1, "Alpha"}, {2, name41}}, 40},
      {"cjk cut in the middle of a wide character", {{1, "Alpha"}, {2, cjk42}}, 40},
      {"wide",
       {{1, "Alpha"},
        {2,
         "\xe6\x9d\xb1\xe4\xba\xac\xe5\xa4\xa7\xe5\xad\xa6\xe3\x83\x81\xe3\x83\xbc\xe3\x83\xa0\xe3"
         "\x81\xae\xe5\x90\x8d\xe5\x89\x8d"}},
       22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Alpha, first by name, with a red cell.
    Board board = loadedBoard(buildContest(c.teams, 2, {}, 600));
    setCell(board.standings, board.standings.rows[0].team, 1, 0, 3, 0);
    EXPECT_EQ(alignedNameColumns(board.contest, kUtf8), c.columns);
    const std::vector<std::string> lines = textsOf(frameOf(board, Window{50, 200}, 0, c.columns));
    // The header's first letter stands above the last column of the first cell.
    const size_t shift = c.columns - 22;
    EXPECT_EQ(lines[5], std::string(11, ' ') + "Team" + std::string(12 + shift, ' ') +
                            "   A   B   Prob  Time");
    for (size_t row : {size_t{6}, size_t{7}}) {
      std::string afterName = lines[row];
      // Every row has the cells right after 4 + columns + 1 display columns.
      size_t bytes = 0;
      size_t taken = 0;
      bytes = fittingBytes(kUtf8, afterName, 4 + c.columns + 1, taken);
      EXPECT_EQ(taken, 4 + c.columns + 1);
      EXPECT_EQ(afterName.substr(bytes, 8), row == 6 ? "   .  -3" : "   .   .");
    }
  }
  // With every name short, a row is the row of files and pipes.
  const Board board =
      loadedBoard(buildContest({{1, "Alpha"}, {2, std::string(22, 'n')}}, 1, {}, 600));
  RecordingSink pipe;
  ScreenStream out(pipe);
  drawStandings(board.contest, board.standings, out);
  std::istringstream in(pipe.written);
  std::vector<std::string> pipeLines;
  for (std::string line; std::getline(in, line);) pipeLines.push_back(line);
  EXPECT_EQ(textsOf(frameOf(board, Window{50, 200}, 0, 22)), pipeLines);
}

TEST(AlignedNames, ANameCutForItsRoomEndsInAMark) {
  const Board board = loadedBoard(buildContest({{1, std::string(40, 'd') + "xyz"}}, 1, {}, 600));
  const std::vector<std::string> lines = textsOf(frameOf(board, Window{50, 200}, 0, 40));
  EXPECT_EQ(lines[6].substr(0, 4 + 39 + 3 + 1), "  1 " + std::string(39, 'd') + "\xe2\x80\xa6 ");
  const SingleByteCharset bytes;
  EXPECT_EQ(alignedNameColumns(board.contest, bytes), 40u);
}

}  // namespace
