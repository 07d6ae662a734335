#include "view/standings_screen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "contest_builder.h"
#include "recording_sink.h"

namespace {

// Everything drawStandings writes, with colour markers when `markers` is set.
std::string draw(const Contest& contest, const Standings& standings, bool markers = false,
                 bool terminal = false) {
  RecordingSink sink(markers, terminal);
  ScreenStream out(sink);
  drawStandings(contest, standings, out);
  return sink.written;
}

// The first screen: the contest as loaded.
std::string drawLoaded(const Contest& contest, bool terminal = false) {
  return draw(contest, loadedStandings(contest), false, terminal);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Practice Contest, teams listed Gamma, Alpha, Beta, with its eleven runs; the screens below
// show it after ten of them.
Contest practiceContest() {
  return buildContest({{3, "Gamma"}, {1, "Alpha"}, {2, "Beta"}}, 2,
                      {{300, "WA", 2, 1, 2},
                       {570, "OK", 2, 1},
                       {900, "WA", 2, 0, 1},
                       {1200, "TL", 2, 0, 5},
                       {1800, "OK", 3, 0},
                       {2700, "OK", 1, 0},
                       {3000, "WA", 1, 1, 4},
                       {3300, "RE", 1, 1, 7},
                       {3590, "OK", 1, 1},
                       {3700, "WA", 3, 1, 3},
                       {4000, "OK", 2, 0}},
                      18000, "Practice Contest");
}

TEST(DrawStandings, WorkedExampleByteForByte) {
  const std::string expected =
      R"(

                                 Practice Contest
 Last success : 00:59:50 Alpha, B OK
 Last submit  : 01:01:40 Gamma, B WA On Test 3
 ----------------------------------------------------------------------------
           Team               A   B   Prob  Time
  1 Alpha                     +  +2    2   145
  2 Beta                     -2  +1    1    30
  2 Gamma                     +  -1    1    30

                                                                    61 of 300
                                                   Author: Velmorandiskaufen
)";
  const Contest contest = practiceContest();
  EXPECT_EQ(draw(contest, standingsAt(contest, 10)),
            expected.substr(1));  // the literal starts with a line feed
}

TEST(DrawStandings, ColoursFallWhereTheScreenSaysAndFillTakesTheColour) {
  const Contest contest = practiceContest();
  const std::vector<std::string> expected = {
      "{clear}",
      "                                 {G}Practice Contest",
      "{-} Last success : 00:59:50 Alpha, B OK",
      " Last submit  : 01:01:40 Gamma, B WA On Test 3",
      " ----------------------------------------------------------------------------",
      "{Y}           Team               A   B   Prob  Time",
      "{-}  1 Alpha                  {G}   +{-}{G}  +2{-}    2   145",
      "  2 Beta                   {R}  -2{-}{G}  +1{-}    1    30",
      "  2 Gamma                  {G}   +{-}{R}  -1{-}    1    30",
      "",
      "                                                                    {R}61 of 300",
      "{-}                                                   Author: Velmorandiskaufen",
  };
  EXPECT_EQ(linesOf(draw(contest, standingsAt(contest, 10), true)), expected);
}

TEST(DrawStandings, EveryLineIsHandedOverOnce) {
  const Contest contest = practiceContest();
  RecordingSink sink;
  ScreenStream out(sink);
  drawStandings(contest, standingsAt(contest, 10), out);
  EXPECT_EQ(sink.writes, 12);
}

TEST(DrawStandings, FirstScreenListsEveryTeamByNameWithRankOne) {
  const Contest contest =
      buildContest({{1, "beta"}, {2, "Alpha"}, {3, "Gamma"}}, 1, {}, 600, "Cup");
  const std::vector<std::string> lines = linesOf(drawLoaded(contest));
  EXPECT_EQ(lines[2], " Last success : ");
  EXPECT_EQ(lines[3], " Last submit  : ");
  EXPECT_EQ(lines[6], "  1 Alpha                     .    0     0");
  EXPECT_EQ(lines[7], "  1 Gamma                     .    0     0");
  EXPECT_EQ(lines[8], "  1 beta                      .    0     0");
  EXPECT_EQ(lines[10], std::string(68, ' ') + "0 of 10");
}

TEST(DrawStandings, LongNamesPushTheirRowRight) {
  const std::string name22 = "Twenty-two bytes name!";
  const std::string name25 = "Twenty-five bytes of name";
  const Contest contest = buildContest({{1, name22}, {2, name25}}, 1, {});
  const std::vector<std::string> lines = linesOf(drawLoaded(contest));
  // Sorted by name: "Twenty-f..." before "Twenty-t...".
  EXPECT_EQ(lines[6], "  1 " + name25 + "    .    0     0");  // one space, then on
  EXPECT_EQ(lines[7], "  1 " + name22 + "    .    0     0");
}

// Without problems a team's cells are empty arrays, which rows drawn further on must not
// trip over either: enough teams that every row has some after it.
TEST(DrawStandings, NoProblemsAndNoTeams) {
  const Contest noProblems =
      buildContest({{1, "Solo"}, {2, "T2"}, {3, "T3"}, {4, "T4"}, {5, "T5"}, {6, "T6"}}, 0, {});
  std::vector<std::string> lines = linesOf(drawLoaded(noProblems));
  ASSERT_EQ(lines.size(), 9u + 6);
  EXPECT_EQ(lines[5], "           Team               Prob  Time");
  EXPECT_EQ(lines[6], "  1 Solo" + std::string(19 + 4, ' ') + "0     0");
  EXPECT_EQ(lines[11], "  1 T6" + std::string(21 + 4, ' ') + "0     0");

  const Contest noTeams = buildContest({}, 2, {});
  lines = linesOf(drawLoaded(noTeams));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], "           Team               A   B   Prob  Time");
  EXPECT_EQ(lines[6], "");
}

TEST(DrawStandings, ProblemLettersRunOnPastZ) {
  const Contest contest = buildContest({}, 28, {});
  std::string header = linesOf(drawLoaded(contest))[5];
  EXPECT_NE(header.find("   Z   [   \\   Prob"), std::string::npos) << header;
}

TEST(DrawStandings, OnlyExactlyOkHidesTheTestNumber) {
  for (const char* verdict : {"ok", "OK ", ""}) {
    const Contest contest = buildContest({{1, "T"}}, 1, {{0, verdict, 1, 0, 7}});
    EXPECT_EQ(linesOf(draw(contest, standingsAt(contest, 1)))[3],
              std::string(" Last submit  : 00:00:00 T, A ") + verdict + " On Test 7");
  }
  const Contest ok = buildContest({{1, "T"}}, 1, {{0, "OK", 1, 0, 7}});
  EXPECT_EQ(linesOf(draw(ok, standingsAt(ok, 1)))[3], " Last submit  : 00:00:00 T, A OK");
}

// A run before the start: the run log's screen keeps its form byte for byte, a feed's shows
// the time as people write it.
TEST(DrawStandings, TimesBeforeTheStart) {
  Contest runlog = buildContest({{1, "T"}}, 1, {{-1830, "WA", 1, 0}});
  EXPECT_EQ(linesOf(draw(runlog, standingsAt(runlog, 1)))[3],
            " Last submit  : 00:-30:-30 T, A WA On Test 0");
  Contest feed = buildContest({{1, "T"}}, 1, {{-1830, "WA", 1, 0}});
  feed.format = ContestFormat::kFeed;
  feed.reportsTests = false;
  feed.verdicts[0].penalty = true;
  EXPECT_EQ(linesOf(draw(feed, standingsAt(feed, 1)))[3], " Last submit  : -00:30:30 T, A WA");
}

TEST(DrawStandings, CellTextsAndWideCounts) {
  const Contest contest = buildContest({{1, "T"}}, 8, {});
  Standings standings = standingsByHand(contest);
  setCell(standings, 0, 0, 0, 1000, 0);  // red -1000 is wider than its field
  setCell(standings, 0, 1, 3, 12, 1);
  setCell(standings, 0, 2, 5, 0, 1);
  setCell(standings, 0, 4, 9, 999, 1);
  setCell(standings, 0, 5, 0, 999, 0);
  setCell(standings, 0, 6, 7, 1000, 1);
  setCell(standings, 0, 7, 0, 1, 0);
  standings.rows[0].solvedCount = 2;
  standings.rows[0].penalty = 248;
  EXPECT_EQ(linesOf(draw(contest, standings))[6],
            "  1 T" + std::string(22, ' ') + "-1000 +12   +   .+999-999+1000  -1    2   248");
  // The header leaves grey in force at the start of the row.
  EXPECT_EQ(linesOf(draw(contest, standings, true))[6],
            "{-}  1 T" + std::string(22, ' ') +
                "{R}-1000{-}{G} +12{-}{G}   +{-}   .{G}+999{-}"
                "{R}-999{-}{G}+1000{-}{R}  -1{-}    2   248");
}

// A ceremony's pending cells show "?N" in blue, right-justified like every cell, however wide
// N is; its two lines stand in place of the summaries, texts of the contest masked on a
// terminal.
TEST(DrawStandings, PendingCellsAndLinesOfItsOwn) {
  const Contest contest = buildContest({{1, "T"}}, 5, {});
  Standings standings = standingsByHand(contest);
  setCell(standings, 0, 1, 3, 0, 1);
  standings.cells[0].pending = 1;
  standings.cells[2].pending = 12;
  standings.cells[3] = Cell{0, 2, 0, 1234};
  standings.cells[4].pending = 123456;
  const std::vector<SummaryLine> lines = {{{"Revealed: ", false}, {"Evil\x1b[2J", true}},
                                          {{"Gold \x1b", false}}};
  ScreenLayout layout;
  layout.summaryLines = lines.data();
  RecordingSink plain(false, true);
  ScreenStream plainOut(plain);
  drawStandings(contest, standings, plainOut, layout);
  const std::vector<std::string> text = linesOf(plain.written);
  EXPECT_EQ(text[2], " Revealed: Evil?[2J");
  EXPECT_EQ(text[3], " Gold \x1b") << "the fixed words are the program's own";
  EXPECT_EQ(text[6], "  1 T" + std::string(22, ' ') + "  ?1   + ?12?1234?123456    0     0");
  RecordingSink marked(true);
  ScreenStream markedOut(marked);
  drawStandings(contest, standings, markedOut, layout);
  EXPECT_EQ(linesOf(marked.written)[6], "{-}  1 T" + std::string(22, ' ') +
                                            "{B}  ?1{-}{G}   +{-}{B} ?12{-}{B}?1234{-}{B}?123456{-}"
                                            "    0     0");
}

// The screen sorts nothing: the rows come out as the standings list them, with their ranks.
TEST(DrawStandings, RowsComeOutAsTheStandingsListThem) {
  const Contest contest = buildContest({{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}}, 1, {});
  Standings standings = standingsByHand(contest);
  standings.rows = {{2, 1, 1, 5, 5}, {0, 2, 0, 0, -1}, {1, 2, 0, 0, -1}};
  const std::vector<std::string> lines = linesOf(draw(contest, standings));
  EXPECT_EQ(lines[6], "  1 Gamma                     .    1     5");
  EXPECT_EQ(lines[7], "  2 Alpha                     .    0     0");
  EXPECT_EQ(lines[8], "  2 Beta                      .    0     0");
}

TEST(DrawStandings, TeamNamedLikeTheNoneMarkerHidesTheSummary) {
  const Contest contest = buildContest({{1, "-1"}}, 1, {{60, "WA", 1, 0}});
  const Standings standings = standingsAt(contest, 1);
  ASSERT_TRUE(standings.lastSubmit.present);
  EXPECT_EQ(linesOf(draw(contest, standings))[3], " Last submit  : ");
}

TEST(DrawStandings, ControlBytesAreMaskedOnATerminalOnly) {
  const Contest contest = buildContest({{1, "Evil\x1b[2J\x07"}}, 1, {}, 60, "Cup\x1b]0;x\x07");
  std::vector<std::string> terminal = linesOf(drawLoaded(contest, true));
  EXPECT_EQ(terminal[1], std::string(33, ' ') + "Cup?]0;x?");
  EXPECT_EQ(terminal[6], "  1 Evil?[2J?" + std::string(14 + 3, ' ') + ".    0     0");

  const Contest c1 = buildContest({{1,
                                    "C1\xc2\x9b"
                                    "31m\xc2\xa0\xd0\x9a"}},
                                  0, {}, 60,
                                  "\xc2\x9b"
                                  "2J");
  terminal = linesOf(drawLoaded(c1, true));
  EXPECT_EQ(terminal[1], std::string(33, ' ') + "??2J");
  EXPECT_EQ(terminal[6].substr(0, 15), "  1 C1??31m\xc2\xa0\xd0\x9a") << "only C2 80..9F is masked";

  std::vector<std::string> pipe = linesOf(drawLoaded(contest));
  EXPECT_EQ(pipe[1], std::string(33, ' ') + "Cup\x1b]0;x\x07");
}

// An output that can no longer be written takes nothing more: the rows after the failure
// are not even formatted, which on a contest of a million cells would cost seconds.
TEST(DrawStandings, StopsAtOnceWhenTheOutputFails) {
  class FailingSink : public RecordingSink {
   public:
    void write(std::string_view text) override {
      RecordingSink::write(text);
      if (writes == 8) broken = true;
    }
    bool failed() const override { return broken; }
    bool broken = false;
  };
  std::vector<TeamSpec> teams;
  for (int32_t i = 0; i < 1000; ++i) teams.push_back({i, "Team " + std::to_string(i)});
  const Contest contest = buildContest(teams, 3, {});
  FailingSink sink;
  ScreenStream out(sink);
  drawStandings(contest, loadedStandings(contest), out);
  EXPECT_LE(sink.writes, 9) << "lines written after the output failed";
}

TEST(ScreenStream, WidthIsForTheNextItemOnlyAndNeverCuts) {
  RecordingSink sink(true);
  ScreenStream out(sink);
  out << width(4) << setRed << "-2"
      << "x" << width(2) << "long" << width(-3) << "n" << width(5) << int32_t{-42} << width(3)
      << setGreen << setYellow << 'c' << newline;
  EXPECT_EQ(sink.written, "{R}  -2xlongn  -42{G}{Y}  c\n");
}

// Items are gathered apart from the line and joined to it before the sink sees it, or handed
// over from where they were gathered: every length and fill around the gathering's limits,
// between colour changes (which hand the line over early where colours are shown) and line
// ends, must come out whole, in order and one line to a write.
TEST(ScreenStream, ItemsOfEveryLengthComeOutWholeAndInOrder) {
  for (bool colours : {true, false}) {
    SCOPED_TRACE(colours);
    RecordingSink sink(colours);
    ScreenStream out(sink);
    std::string expected;
    int lines = 0;
    for (size_t length = 0; length <= 300; ++length) {
      const std::string item(length, static_cast<char>('a' + length % 26));
      const size_t columns = (length * 7) % 41;
      out << width(static_cast<int64_t>(columns)) << item;
      expected += std::string(columns > length ? columns - length : 0, ' ') + item;
      if (length % 5 == 0) {
        out << setGreen;
        if (colours) expected += "{G}";
      }
      if (length % 37 == 0) {
        out << newline;
        expected += "\n";
        ++lines;
      }
    }
    out << newline;
    expected += "\n";
    EXPECT_EQ(sink.written, expected);
    EXPECT_EQ(sink.writes, lines + 1);
  }
}

}  // namespace
