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

// Long names and a real contest's problems at the usual widths: the names take the room the
// problems leave, down to 16 columns with a mark of the cut; the title is centred and the
// rule spans the window.
TEST(BoardFrame, LongNamesGiveWayToTheProblems) {
  const std::string longName = "Jagiellonian University in Krakow: Dragons of the Vistula";
  ASSERT_EQ(longName.size(), 57u);
  struct Case {
    size_t width;
    int32_t problems;
    size_t nameColumns;  // as the frame shows them
    size_t problemsShown;
  };
  const Case cases[] = {
      {80, 11, 17, 11},  {120, 11, 57, 11}, {200, 11, 57, 11},
      {80, 26, 16, 11},  {120, 26, 16, 21}, {200, 26, 57, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " columns, " + std::to_string(c.problems) + " problems");
    Board board{buildContest({{1, longName}, {2, "Short"}}, c.problems, {}, 18000, "The Cup"), {}};
    board.standings = standingsByHand(board.contest);
    BoardFrameRequest request;
    request.nameColumns = boardNameColumns(board.contest, kUtf8);
    EXPECT_EQ(request.nameColumns, 57u);
    const std::vector<ScreenLine> frame = frameOf(board, Window{24, c.width}, request);
    for (const ScreenLine& line : frame) EXPECT_LE(line.columns, c.width);
    // The title in the middle, the rule from the second column to the last but one.
    EXPECT_EQ(textOf(frame[1]), std::string((c.width - 7) / 2, ' ') + "The Cup");
    EXPECT_EQ(textOf(frame[4]), " " + std::string(c.width - 2, '-'));
    // The name whole, or cut with a mark.
    const std::string name = columnsAt(frame[6], 4, c.nameColumns);
    if (c.nameColumns >= longName.size()) {
      EXPECT_EQ(name, longName + std::string(c.nameColumns - longName.size(), ' '));
    } else {
      EXPECT_EQ(name, longName.substr(0, c.nameColumns - 1) + "\xe2\x80\xa6");
    }
    EXPECT_EQ(columnsAt(frame[6], 4 + c.nameColumns, 1), " ");
    // The problems in sight, from A.
    std::istringstream header(textOf(frame[5]));
    std::vector<std::string> letters;
    for (std::string word; header >> word;) {
      if (word != "Team" && word != "Prob" && word != "Time") letters.push_back(word);
    }
    ASSERT_EQ(letters.size(), c.problemsShown);
    for (size_t p = 0; p < c.problemsShown; ++p) {
      const std::string mark = p + 1 < static_cast<size_t>(c.problems) ? ">" : "";
      EXPECT_EQ(letters[p], problemLetters(static_cast<int32_t>(p)) +
                                (p + 1 == c.problemsShown ? mark : ""));
    }
  }
}

// A cell wider than its column ("?226" after "+2") widens the column: it never touches the
// cell before it, and the header and the line under the table move with it.
TEST(BoardFrame, AWideCellWidensItsColumn) {
  Board board{buildContest(teamsNamed(2), 3, {}, 18000), {}};
  board.standings = standingsByHand(board.contest);
  setCell(board.standings, 0, 0, 30, 2, 1);  // "+2"
  board.standings.cells[1].pending = 226;     // team 1, problem B: "?226"
  board.standings.cells[1].acceptMinute = 0;
  setCell(board.standings, 1, 1, 0, 1234, 0);  // "-1234"
  const std::vector<ScreenLine> frame = frameOf(board, Window{20, 100});
  const size_t a = 4 + 22 + 1;
  EXPECT_EQ(columnsAt(frame[5], a, 4 + 6 + 4), "   A     B   C");
  EXPECT_EQ(columnsAt(frame[6], a, 4 + 6 + 4), "  +2  ?226   .");
  EXPECT_EQ(columnsAt(frame[7], a, 4 + 6 + 4), "   . -1234   .");
  EXPECT_EQ(colourAt(frame[6], a + 6), Colour::kBlue);
  EXPECT_EQ(colourAt(frame[7], a + 5), Colour::kRed);
  EXPECT_EQ(columnsAt(frame[8], a, 4 + 6 + 4), "   1     0   0");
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
  const std::vector<size_t> lastWide(26, 4);
  std::vector<size_t> wideLast = lastWide;
  wideLast.back() = 6;
  // Teams, problems, the names' own columns, move marks, the problems' columns.
  // Rank, name, first problem, problems shown, marks before and after, move column.
  const Case cases[] = {
      {"all fit", {3, 10, 22, true, {}}, 100, 0, {3, 22, 0, 10, false, false, 3, {}}},
      {"all fit, exactly", {3, 10, 22, true, {}}, 3 + 1 + 22 + 1 + 40 + 11 + 3, 0,
       {3, 22, 0, 10, false, false, 3, {}}},
      {"the names give way", {3, 10, 22, true, {}}, 80, 0, {3, 21, 0, 10, false, false, 3, {}}},
      {"the names give way down to 16", {3, 10, 22, true, {}}, 75, 0,
       {3, 16, 0, 10, false, false, 3, {}}},
      {"then the move marks", {3, 10, 22, true, {}}, 74, 0, {3, 16, 0, 10, false, false, 0, {}}},
      {"then the problems scroll", {3, 10, 22, true, {}}, 73, 0,
       {3, 16, 0, 9, false, true, 3, {}}},
      {"cut from the start", {3, 26, 22, true, {}}, 80, 0, {3, 16, 0, 11, false, true, 3, {}}},
      {"cut in the middle", {3, 26, 22, true, {}}, 80, 5, {3, 16, 5, 10, true, true, 3, {}}},
      {"cut, the last page", {3, 26, 22, true, {}}, 80, 99, {3, 16, 15, 11, true, false, 3, {}}},
      {"the move marks give way to the first column", {3, 26, 22, true, {}},
       3 + 1 + 16 + 1 + 5 + 13, 0, {3, 16, 0, 1, false, true, 0, {}}},
      {"no column: the name gives way", {3, 26, 22, true, {}}, 30, 0,
       {3, 12, 0, 0, false, false, 0, {}}},
      {"20 columns", {3, 26, 22, true, {}}, 20, 0, {3, 2, 0, 0, false, false, 0, {}}},
      {"5-digit ranks", {30000, 26, 22, true, {}}, 80, 0, {5, 16, 0, 9, false, true, 7, {}}},
      {"4-digit ranks", {1000, 3, 22, true, {}}, 80, 0, {4, 22, 0, 3, false, false, 6, {}}},
      {"no problems", {3, 0, 22, true, {}}, 80, 0, {3, 22, 0, 0, false, false, 3, {}}},
      // Long names and a real contest's eleven problems at 80, 120 and 200 columns.
      {"11 problems at 80", {60, 11, 60, true, {}}, 80, 0, {3, 16, 0, 11, false, false, 4, {}}},
      {"11 problems at 80, 300 teams", {300, 11, 60, true, {}}, 80, 0,
       {3, 18, 0, 11, false, false, 0, {}}},
      {"11 problems at 120", {60, 11, 60, true, {}}, 120, 0, {3, 56, 0, 11, false, false, 4, {}}},
      {"11 problems at 200", {60, 11, 60, true, {}}, 200, 0, {3, 60, 0, 11, false, false, 4, {}}},
      {"26 problems at 120", {60, 26, 60, true, {}}, 120, 0, {3, 16, 0, 20, false, true, 4, {}}},
      {"26 problems at 200", {60, 26, 60, true, {}}, 200, 0, {3, 60, 0, 26, false, false, 4, {}}},
      // A wide cell widens its column.
      {"a wide column", {3, 3, 22, true, {4, 5, 4}}, 100, 0,
       {3, 22, 0, 3, false, false, 3, {4, 5, 4}}},
      {"a wide column on the last page", {3, 26, 22, true, wideLast}, 80, 99,
       {3, 16, 16, 10, true, false, 3, wideLast}},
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
    EXPECT_EQ(got.problemColumns, c.expected.problemColumns);
    EXPECT_LE(tableColumns(got), std::max<size_t>(c.window, 3 + 2 + 1 + 13));
  }
}

// The organisation column and the possible ranks' column: the organisations take only the
// room the problems and the names' 22 columns leave, their names first, cut down to 12,
// then the countries' codes; the possible ranks stay as the totals do.
TEST(BoardFrame, TheFittingTableWithOrganisationsAndPossibleRanks) {
  struct Case {
    const char* name;
    BoardShape shape;
    size_t window;
    // Name, problems shown, move column, organisation column, countries, possible ranks.
    size_t nameColumns;
    size_t problems;
    size_t moveColumns;
    size_t organizationColumns;
    bool countries;
    size_t rangeColumns;
  };
  // Teams, problems, names, move marks, problem columns, organisations, countries, ranks.
  const BoardShape organized{3, 10, 22, true, {}, 14, 3, 0};
  const BoardShape shortNames{3, 10, 18, true, {}, 14, 3, 0};
  const BoardShape countriesOnly{3, 10, 22, true, {}, 0, 3, 0};
  const BoardShape ranked{3, 10, 22, true, {}, 0, 0, 7};
  const BoardShape both{3, 10, 22, true, {}, 14, 3, 7};
  // A real contest: 11 problems, 60 teams, long names and organisations.
  const BoardShape real{60, 11, 60, true, {}, 45, 3, 0};
  const BoardShape realRanked{60, 11, 60, true, {}, 45, 3, 6};
  const Case cases[] = {
      {"the organisations' names", organized, 120, 22, 10, 3, 14, false, 0},
      {"cut with a mark", organized, 95, 22, 10, 3, 13, false, 0},
      {"down to 12", organized, 94, 22, 10, 3, 12, false, 0},
      {"then the countries", organized, 93, 22, 10, 3, 3, true, 0},
      {"the countries while the names keep 22", organized, 85, 22, 10, 3, 3, true, 0},
      {"then none", organized, 84, 22, 10, 3, 0, false, 0},
      {"none before the names give way", organized, 80, 21, 10, 3, 0, false, 0},
      {"short names keep their own", shortNames, 90, 18, 10, 3, 12, false, 0},
      {"countries alone", countriesOnly, 90, 22, 10, 3, 3, true, 0},
      {"none where the problems scroll", organized, 73, 16, 9, 3, 0, false, 0},
      {"possible ranks after the totals", ranked, 120, 22, 10, 3, 0, false, 7},
      {"the names give way to them", ranked, 87, 19, 10, 3, 0, false, 7},
      {"then the move marks", ranked, 83, 18, 10, 0, 0, false, 7},
      {"then the problems scroll", ranked, 80, 16, 8, 3, 0, false, 7},
      {"both", both, 120, 22, 10, 3, 14, false, 7},
      {"both, no room for the organisations", both, 90, 22, 10, 3, 0, false, 7},
      {"a real contest at 80", real, 80, 16, 11, 4, 0, false, 0},
      {"at 120", real, 120, 25, 11, 4, 30, false, 0},
      {"at 200", real, 200, 60, 11, 4, 30, false, 0},
      {"with possible ranks at 80", realRanked, 80, 16, 8, 4, 0, false, 6},
      {"at 120", realRanked, 120, 22, 11, 4, 25, false, 6},
      {"at 200", realRanked, 200, 60, 11, 4, 30, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.window));
    const BoardColumns got = fitBoard(c.shape, c.window, 0);
    EXPECT_EQ(got.nameColumns, c.nameColumns);
    EXPECT_EQ(got.problems, c.problems);
    EXPECT_EQ(got.moveColumns, c.moveColumns);
    EXPECT_EQ(got.organizationColumns, c.organizationColumns);
    EXPECT_EQ(got.countries, c.countries);
    EXPECT_EQ(got.rangeColumns, c.rangeColumns);
    EXPECT_LE(tableColumns(got), c.window);
  }
}

// Three teams of a contest with organisations, at the usual widths: the organisation between
// the name and the problems, by name or country code, blank for a team without one; with
// the possible ranks, their column after the totals, under its heading.
TEST(BoardFrame, OrganisationsAndPossibleRanksAt80120And200Columns) {
  Board board{buildContest({{1, "Jagiellonian Dragons of Krakow"}, {2, "Short"}, {3, "Loners"}},
                           8, {{60, "OK", 2, 0}}, 18000, "The Cup"),
              {}};
  board.contest.organizations = {{"o1", "Jagiellonian University", "Uniwersytet", "POL"},
                                 {"o2", "MIT", "Massachusetts", "USA"}};
  board.contest.teamOrganization = {0, 1, -1};
  board.standings = standingsAt(board.contest, 1);
  const std::vector<RankRange> ranges = {{2, 3}, {1, 1}, {2, 3}};  // by team
  struct Case {
    size_t width;
    bool ranked;
    size_t nameColumns;
    const char* organization;  // the first row's, in its column; empty: no column
    const char* short_;        // the second row's
  };
  const Case cases[] = {
      {80, false, 25, "POL", "USA"},
      {120, false, 30, "Jagiellonian University", "MIT                    "},
      {200, false, 30, "Jagiellonian University", "MIT                    "},
      {80, true, 21, "", ""},
      {120, true, 30, "Jagiellonian University", "MIT                    "},
      {200, true, 30, "Jagiellonian University", "MIT                    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (c.ranked ? " ranked" : ""));
    BoardFrameRequest request;
    request.nameColumns = boardNameColumns(board.contest, kUtf8);
    const OrganizationColumns organizations = organizationColumns(board.contest, kUtf8);
    EXPECT_EQ(organizations.names, 23u);
    EXPECT_EQ(organizations.countries, 3u);
    request.organizationColumns = organizations.names;
    request.countryColumns = organizations.countries;
    if (c.ranked) request.ranges = &ranges;
    const std::vector<ScreenLine> frame = frameOf(board, Window{24, c.width}, request);
    for (const ScreenLine& line : frame) EXPECT_LE(line.columns, c.width);
    // Short solved A: it heads the board.
    const std::string top = textOf(frame[6]);
    const std::string second = textOf(frame[7]);
    const std::string third = textOf(frame[8]);
    ASSERT_EQ(top.substr(0, 9), "  1 Short");
    const size_t organization = 4 + c.nameColumns + 1;
    const size_t width = std::string(c.organization).size();
    EXPECT_EQ(columnsAt(frame[6], organization, width), c.short_);
    EXPECT_EQ(columnsAt(frame[7], organization, width), c.organization);
    EXPECT_EQ(columnsAt(frame[8], organization, width), std::string(width, ' '));
    // The problems follow the organisation and its space, under their letters.
    const size_t a = organization + (width == 0 ? 0 : width + 1) + 3;
    EXPECT_EQ(columnsAt(frame[5], a, 1), "A");
    EXPECT_EQ(columnsAt(frame[6], a, 1), "+");
    EXPECT_EQ(columnsAt(frame[7], a, 1), ".");
    // The line under the table keeps its counts under the problems.
    EXPECT_EQ(columnsAt(frame[9], a, 1), "1");
    const std::string header = textOf(frame[5]);
    if (c.ranked) {
      EXPECT_EQ(header.substr(header.size() - 19), "   Prob  Time Final");
      EXPECT_EQ(top.substr(top.size() - 19), "    1     1       1");
      EXPECT_EQ(second.substr(second.size() - 19), "    0     0     2-3");
      EXPECT_EQ(colourAt(frame[7], columnsOf(second).size() - 1), Colour::kBlue);
      EXPECT_EQ(colourAt(frame[6], columnsOf(top).size() - 1), Colour::kGrey);
    } else {
      EXPECT_EQ(header.substr(header.size() - 13), "   Prob  Time");
      EXPECT_EQ(third.substr(third.size() - 11), "    0     0");
    }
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
  // A first solve as wide as a cell widens its column, as any cell does: the separating
  // space stays, and the header and the next cell move with it.
  Board wide{buildContest(teamsNamed(1), 2, {}, 18000), {}};
  wide.standings = standingsByHand(wide.contest);
  setCell(wide.standings, 0, 0, 90, 123, 1);
  wide.standings.firstSolves = {FirstSolve{true, 0, 5400, 0}, FirstSolve{}};
  const std::vector<ScreenLine> wideFrame = frameOf(wide, Window{20, 100});
  EXPECT_EQ(columnsAt(wideFrame[5], a, 9), "    A   B");
  EXPECT_EQ(columnsAt(wideFrame[6], a, 9), " +123   .");
  EXPECT_EQ(colourAt(wideFrame[6], a), Colour::kGrey);
  EXPECT_EQ(colourAt(wideFrame[6], a + 1), Colour::kFirstSolve);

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
  BoardMarker marker;
  struct Case {
    int32_t cursor;
    std::vector<std::string> rows;  // each row from the name on, trailing spaces dropped
    const char* bold;               // the name in bold
  };
  const Case cases[] = {
      // From the start, where all four shared rank 1, listed by name: each left the tie in
      // its turn, passing nobody, and the rows below it went down a rank without being
      // passed either.
      {3, {"1 Team 1", "2 Team 2", "3 Team 3", "4 Team 4"}, "Team 3"},
      {5,
       {"1 Team 4 \xe2\x96\xb2" "3", "2 Team 1 \xe2\x96\xbc" "1", "3 Team 2 \xe2\x96\xbc" "1",
        "4 Team 3 \xe2\x96\xbc" "1"},
       "Team 4"},
      {6, {"1 Team 4", "2 Team 1", "3 Team 2", "4 Team 3"}, "Team 2"},
      {7, {"1 Team 4", "2 Team 1", "3 Team 2", "4 Team 3"}, "Team 3"},  // not counted, but seen
  };
  marker.start(replayed.contest, replayed.engine.at(0), -1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    const Standings& standings = replayed.engine.at(c.cursor);
    marker.step(replayed.contest, standings,
                teamOfLastRun(replayed.contest, standings, c.cursor));
    BoardFrameRequest request;
    request.window = Window{30, 100};
    request.marks = &marker.marks();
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
  marker.step(replayed.contest, replayed.engine.at(3), -1);
  const Standings& standings = replayed.engine.at(5);
  marker.step(replayed.contest, standings, -1);
  BoardFrameRequest request;
  request.window = Window{30, 100};
  request.marks = &marker.marks();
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

// After the minute figures, what a feed does not hold and the state of a contest followed
// live: the figures move left for them, and where the window is too narrow for all, the
// last of them are left out, then the words before the figures.
TEST(BoardFrame, TheFooterLineSaysHowFarAFeedReaches) {
  const Board board = solvedBoard(2, 2);
  const std::vector<std::string> after = {"frozen at 4:00", "43 pending", "live"};
  struct Case {
    size_t width;
    const char* line;  // trailing spaces dropped, leading ones kept
  };
  const Case cases[] = {
      {200, "run 150 of 150 \xc2\xb7 minute 0 of 300 \xc2\xb7 frozen at 4:00 \xc2\xb7 43 pending "
            "\xc2\xb7 live"},
      {80, "run 150 of 150 \xc2\xb7 minute 0 of 300 \xc2\xb7 frozen at 4:00 \xc2\xb7 43 pending "
           "\xc2\xb7 live"},
      {50, "0 of 300 \xc2\xb7 frozen at 4:00 \xc2\xb7 43 pending \xc2\xb7 live"},
      {40, "0 of 300 \xc2\xb7 frozen at 4:00 \xc2\xb7 43 pending"},
      {30, "0 of 300 \xc2\xb7 frozen at 4:00"},
      {10, "0 of 300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    BoardFrameRequest request;
    request.clock = replayClock(150, 150);
    request.afterClock = after;
    const std::vector<ScreenLine> frame = frameOf(board, Window{30, c.width}, request);
    const ScreenLine& footer = frame[frame.size() - 2];
    const std::u32string text = columnsOf(trimmed(textOf(footer)));
    const std::u32string expected = columnsOf(c.line);
    ASSERT_GE(text.size(), expected.size()) << textOf(footer);
    EXPECT_EQ(utf8Of(text.substr(text.size() - expected.size())), c.line);
    EXPECT_LE(footer.columns, c.width);
    // The figures keep column 69 while there is room after them.
    const size_t figures = utf8Of(text).find("0 of 300");
    if (c.width >= 68 + 43) {
      EXPECT_EQ(columnsOf(utf8Of(text).substr(0, figures)).size(), 68u);
    }
    EXPECT_EQ(colourAt(footer, columnsOf(utf8Of(text).substr(0, figures)).size()), Colour::kRed);
    EXPECT_EQ(colourAt(footer, text.size() - 1), c.width > 10 ? Colour::kGrey : Colour::kRed);
  }
}

// A board of a group's teams has the group's name after the contest's, the two centred as
// one title.
TEST(BoardFrame, AGroupsBoardIsNamedInTheTitle) {
  const Board board = solvedBoard(2, 2);
  for (const Charset* charset : {static_cast<const Charset*>(&kUtf8),
                                 static_cast<const Charset*>(&kBytes)}) {
    BoardFrameRequest request;
    request.boardName = "North America";
    const std::vector<ScreenLine> frame = frameOf(board, Window{24, 80}, request, *charset);
    const std::string joint = charset->utf8() ? " \xc2\xb7 " : " - ";
    EXPECT_EQ(textOf(frame[1]), std::string((80 - 20) / 2, ' ') + "Wide" + joint + "North America");
  }
}

// The possible final ranks in words, for the team the view follows.
TEST(BoardFrame, PossibleRanksInWords) {
  struct Case {
    RankRange range;
    Medals medals;
    const char* words;
  };
  const Medals usual{4, 4, 4, 0};
  const Case cases[] = {
      {{3, 17}, usual, "can still finish 3rd to 17th: gold possible"},
      {{5, 8}, usual, "can still finish 5th to 8th: silver possible"},
      {{12, 13}, usual, "can still finish 12th to 13th: bronze possible"},
      {{13, 14}, usual, "can still finish 13th to 14th: no medal possible"},
      {{13, 14}, Medals{4, 4, 4, 1}, "can still finish 13th to 14th: bronze possible"},
      {{1, 2}, Medals{1, 2, 3, 0}, "can still finish 1st to 2nd: gold possible"},
      {{2, 2}, Medals{1, 2, 3, 0}, "finishes 2nd: silver medal"},
      {{21, 21}, usual, "finishes 21st: no medal"},
      {{111, 123}, Medals{0, 0, 0, 0}, "can still finish 111th to 123rd: no medal possible"},
  };
  for (const Case& c : cases) EXPECT_EQ(possibleRankWords(c.range, c.medals), c.words);
  EXPECT_EQ(possibleRankText({3, 17}), "3-17");
  EXPECT_EQ(possibleRankText({4, 4}), "4");
  const std::pair<int32_t, const char*> ordinals[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {10, "10th"},   {11, "11th"},
      {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"},   {23, "23rd"},   {101, "101st"},
      {111, "111th"}, {112, "112th"}, {1002, "1002nd"}};
  for (const auto& [rank, text] : ordinals) EXPECT_EQ(ordinal(rank), text);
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
