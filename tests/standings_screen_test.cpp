#include "view/standings_screen.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "contest_builder.h"
#include "recording_sink.h"

namespace {

// Everything drawStandings writes, with colour markers when `markers` is set.
std::string draw(ContestState& state, bool markers = false, bool terminal = false) {
  RecordingSink sink(markers, terminal);
  ScreenStream out(sink);
  drawStandings(state, out);
  return sink.written;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void setCell(Team& team, size_t problem, int32_t acceptMinute, int32_t rejectCount,
             uint8_t solved) {
  team.acceptMinute[problem] = acceptMinute;
  team.rejectCount[problem] = rejectCount;
  team.solved[problem] = solved;
}

// Practice Contest after ten of its runs, as the standings computation leaves it.
std::unique_ptr<ContestState> practiceContest() {
  auto state =
      buildContest({{3, "Gamma"}, {1, "Alpha"}, {2, "Beta"}}, 2, {}, 18000, "Practice Contest");
  Team& gamma = state->teams[0];
  Team& alpha = state->teams[1];
  Team& beta = state->teams[2];
  setCell(alpha, 0, 45, 0, 1);
  setCell(alpha, 1, 60, 2, 1);
  alpha.solvedCount = 2;
  alpha.penalty = 145;
  setCell(beta, 0, 0, 2, 0);
  setCell(beta, 1, 10, 1, 1);
  beta.solvedCount = 1;
  beta.penalty = 30;
  setCell(gamma, 0, 30, 0, 1);
  setCell(gamma, 1, 0, 1, 0);
  gamma.solvedCount = 1;
  gamma.penalty = 30;
  state->lastSuccessTeam = "Alpha";
  state->lastSuccessProblem = 1;
  state->lastSuccessTime = 3590;
  state->lastSuccessVerdict = "OK";
  state->lastSubmitTeam = "Gamma";
  state->lastSubmitProblem = 1;
  state->lastSubmitTime = 3700;
  state->lastSubmitVerdict = "WA";
  state->lastSubmitTest = 3;
  state->shownMinute = 61;
  return state;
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
  auto state = practiceContest();
  EXPECT_EQ(draw(*state), expected.substr(1));  // the literal starts with a line feed
}

TEST(DrawStandings, ColoursFallWhereTheScreenSaysAndFillTakesTheColour) {
  auto state = practiceContest();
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
  EXPECT_EQ(linesOf(draw(*state, true)), expected);
}

TEST(DrawStandings, EveryLineIsHandedOverOnce) {
  auto state = practiceContest();
  RecordingSink sink;
  ScreenStream out(sink);
  drawStandings(*state, out);
  EXPECT_EQ(sink.writes, 12);
}

TEST(DrawStandings, FirstScreenListsEveryTeamByNameWithRankOne) {
  auto state = buildContest({{1, "beta"}, {2, "Alpha"}, {3, "Gamma"}}, 1, {}, 600, "Cup");
  const std::vector<std::string> lines = linesOf(draw(*state));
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
  auto state = buildContest({{1, name22}, {2, name25}}, 1, {});
  const std::vector<std::string> lines = linesOf(draw(*state));
  // Sorted by name: "Twenty-f..." before "Twenty-t...".
  EXPECT_EQ(lines[6], "  1 " + name25 + "    .    0     0");  // one space, then on
  EXPECT_EQ(lines[7], "  1 " + name22 + "    .    0     0");
}

// Without problems a team's cells are empty arrays, which rows drawn further on must not
// trip over either: enough teams that every row has some after it.
TEST(DrawStandings, NoProblemsAndNoTeams) {
  auto noProblems =
      buildContest({{1, "Solo"}, {2, "T2"}, {3, "T3"}, {4, "T4"}, {5, "T5"}, {6, "T6"}}, 0, {});
  std::vector<std::string> lines = linesOf(draw(*noProblems));
  ASSERT_EQ(lines.size(), 9u + 6);
  EXPECT_EQ(lines[5], "           Team               Prob  Time");
  EXPECT_EQ(lines[6], "  1 Solo" + std::string(19 + 4, ' ') + "0     0");
  EXPECT_EQ(lines[11], "  1 T6" + std::string(21 + 4, ' ') + "0     0");

  auto noTeams = buildContest({}, 2, {});
  lines = linesOf(draw(*noTeams));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], "           Team               A   B   Prob  Time");
  EXPECT_EQ(lines[6], "");
}

TEST(DrawStandings, ProblemLettersRunOnPastZ) {
  auto state = buildContest({}, 28, {});
  std::string header = linesOf(draw(*state))[5];
  EXPECT_NE(header.find("   Z   [   \\   Prob"), std::string::npos) << header;
}

TEST(DrawStandings, OnlyExactlyOkHidesTheTestNumber) {
  for (const char* verdict : {"ok", "OK ", ""}) {
    auto state = buildContest({{1, "T"}}, 1, {});
    state->lastSubmitTeam = "T";
    state->lastSubmitVerdict = verdict;
    state->lastSubmitTest = 7;
    EXPECT_EQ(linesOf(draw(*state))[3],
              std::string(" Last submit  : 00:00:00 T, A ") + verdict + " On Test 7");
  }
}

TEST(DrawStandings, CellTextsAndWideCounts) {
  auto state = buildContest({{1, "T"}}, 8, {});
  Team& team = state->teams[0];
  setCell(team, 0, 0, 1000, 0);  // red -1000 is wider than its field
  setCell(team, 1, 3, 12, 1);
  setCell(team, 2, 5, 0, 1);
  setCell(team, 4, 9, 999, 1);
  setCell(team, 5, 0, 999, 0);
  setCell(team, 6, 7, 1000, 1);
  setCell(team, 7, 0, 1, 0);
  team.solvedCount = 2;
  team.penalty = 248;
  EXPECT_EQ(linesOf(draw(*state))[6],
            "  1 T" + std::string(22, ' ') + "-1000 +12   +   .+999-999+1000  -1    2   248");
  // The header leaves grey in force at the start of the row.
  EXPECT_EQ(linesOf(draw(*state, true))[6], "{-}  1 T" + std::string(22, ' ') +
                                                "{R}-1000{-}{G} +12{-}{G}   +{-}   .{G}+999{-}"
                                                "{R}-999{-}{G}+1000{-}{R}  -1{-}    2   248");
}

TEST(DrawStandings, TeamNamedLikeTheNoneMarkerHidesTheSummary) {
  auto state = buildContest({{1, "-1"}}, 1, {});
  state->lastSubmitTeam = "-1";
  state->lastSubmitVerdict = "WA";
  EXPECT_EQ(linesOf(draw(*state))[3], " Last submit  : ");
}

TEST(DrawStandings, ControlBytesAreMaskedOnATerminalOnly) {
  auto state = buildContest({{1, "Evil\x1b[2J\x07"}}, 1, {}, 60, "Cup\x1b]0;x\x07");
  std::vector<std::string> terminal = linesOf(draw(*state, false, true));
  EXPECT_EQ(terminal[1], std::string(33, ' ') + "Cup?]0;x?");
  EXPECT_EQ(terminal[6], "  1 Evil?[2J?" + std::string(14 + 3, ' ') + ".    0     0");

  auto c1 = buildContest({{1,
                           "C1\xc2\x9b"
                           "31m\xc2\xa0\xd0\x9a"}},
                         0, {}, 60,
                         "\xc2\x9b"
                         "2J");
  terminal = linesOf(draw(*c1, false, true));
  EXPECT_EQ(terminal[1], std::string(33, ' ') + "??2J");
  EXPECT_EQ(terminal[6].substr(0, 15), "  1 C1??31m\xc2\xa0\xd0\x9a") << "only C2 80..9F is masked";

  std::vector<std::string> pipe = linesOf(draw(*state));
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
  auto state = buildContest(teams, 3, {});
  FailingSink sink;
  ScreenStream out(sink);
  drawStandings(*state, out);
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
