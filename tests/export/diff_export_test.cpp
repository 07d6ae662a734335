// Two moments side by side: which teams are listed, their moves, the largest moves, and the
// three outputs. The outputs are read back by real parsers in export_test.py.
#include "export/diff_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "export_contest.h"
#include "test_text.h"

namespace {

// Alpha solves early, Beta and Gamma late: at minute 10 Alpha leads and the others share
// rank 2; at the end Gamma leads with two, Beta has one with a rejection, Alpha one.
Contest threeTeams() {
  return makeContest({"Alpha", "Beta", "Gamma"}, 2,
                     {{300, 1, 0, "OK"},
                      {1200, 2, 0, "WA"},
                      {1500, 2, 0, "OK"},
                      {1800, 3, 0, "OK"},
                      {2400, 3, 1, "OK"}},
                     18000, "Cup");
}

struct TwoMoments {
  Contest contest = threeTeams();
  StandingsEngine engine{contest, rulesFor(contest)};
  Standings a = engine.at(1);
  const Standings& b = engine.at(5);
};

TEST(StandingsDiff, EveryTeamInBsOrderWithItsMove) {
  const TwoMoments moments;
  const std::vector<DiffRow> rows = standingsDiff(moments.a, moments.b);
  ASSERT_EQ(rows.size(), 3u);
  struct Expected {
    uint32_t team;
    DiffSide a;
    DiffSide b;
    int64_t move;
  };
  const Expected expected[] = {
      {2, {2, 0, 0}, {1, 2, 70}, 1},  // Gamma: up one
      {0, {1, 1, 5}, {2, 1, 5}, -1},  // Alpha: down one (Beta's penalty is more)
      {1, {2, 0, 0}, {3, 1, 45}, -1},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].team, expected[i].team);
    EXPECT_EQ(rows[i].a.rank, expected[i].a.rank);
    EXPECT_EQ(rows[i].a.solved, expected[i].a.solved);
    EXPECT_EQ(rows[i].a.penalty, expected[i].a.penalty);
    EXPECT_EQ(rows[i].b.rank, expected[i].b.rank);
    EXPECT_EQ(rows[i].b.solved, expected[i].b.solved);
    EXPECT_EQ(rows[i].b.penalty, expected[i].b.penalty);
    EXPECT_EQ(rows[i].move, expected[i].move);
  }
}

TEST(StandingsDiff, TheLargestMovesFirst) {
  std::vector<std::string> names;
  std::vector<TestRun> runs;
  // Ten teams; at the end teams 10, 9 and 8 have solved, the later the more: 10 climbs
  // furthest.
  for (int32_t i = 1; i <= 10; ++i) names.push_back("T" + std::to_string(i));
  runs.push_back({600, 10, 0, "OK"});
  runs.push_back({600, 10, 1, "OK"});
  runs.push_back({900, 9, 0, "OK"});
  runs.push_back({1200, 8, 0, "OK"});
  Contest contest = makeContest(names, 2, runs);
  StandingsEngine engine(contest, rulesFor(contest));
  const Standings a = engine.at(0);
  const Standings& b = engine.at(4);
  struct Case {
    size_t top;
    std::vector<std::string> teams;
  };
  // At A everyone shares rank 1; at B: T10 1, T9 2, T8 3, the rest 4: those fell three, T8
  // two, T9 one, and T10 kept rank 1.
  const Case cases[] = {
      {1, {"T1"}},  // down three, the first in B's order of those that moved as far
      {3, {"T1", "T2", "T3"}},
      {0, {"T10", "T9", "T8", "T1", "T2", "T3", "T4", "T5", "T6", "T7"}},
      {50, {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    std::vector<std::string> teams;
    for (const DiffRow& row : standingsDiff(a, b, c.top)) {
      teams.push_back(contest.teams[row.team].name);
    }
    EXPECT_EQ(teams, c.teams);
  }
}

TEST(DiffExport, TextCsvAndJson) {
  const TwoMoments moments;
  const std::vector<DiffRow> rows = standingsDiff(moments.a, moments.b);
  std::ostringstream table;
  writeDiffTable(moments.contest, moments.a, moments.b, rows, table);
  EXPECT_EQ(table.str(),
            "Cup, A: minute 5 of 300, 1 run; B: minute 300 of 300, 5 runs\n"
            "\n"
            "Team   Rank A  Solved A  Penalty A  Rank B  Solved B  Penalty B  Move\n"
            "Gamma       2         0          0       1         2         70    +1\n"
            "Alpha       1         1          5       2         1          5    -1\n"
            "Beta        2         0          0       3         1         45    -1\n");
  std::ostringstream csv;
  writeDiffCsv(moments.contest, rows, csv);
  EXPECT_EQ(csv.str(),
            "team,rankA,solvedA,penaltyA,rankB,solvedB,penaltyB,move\r\n"
            "Gamma,2,0,0,1,2,70,1\r\n"
            "Alpha,1,1,5,2,1,5,-1\r\n"
            "Beta,2,0,0,3,1,45,-1\r\n");
  std::ostringstream json;
  writeDiffJson(moments.contest, moments.a, moments.b, rows, json);
  EXPECT_EQ(json.str(),
            "{\"title\":\"Cup\",\"lengthMinutes\":300,\n"
            "\"a\":{\"minute\":5,\"runs\":1},\"b\":{\"minute\":300,\"runs\":5},\n"
            "\"rows\":[\n"
            "{\"team\":\"Gamma\",\"a\":{\"rank\":2,\"solved\":0,\"penalty\":0},"
            "\"b\":{\"rank\":1,\"solved\":2,\"penalty\":70},\"move\":1},\n"
            "{\"team\":\"Alpha\",\"a\":{\"rank\":1,\"solved\":1,\"penalty\":5},"
            "\"b\":{\"rank\":2,\"solved\":1,\"penalty\":5},\"move\":-1},\n"
            "{\"team\":\"Beta\",\"a\":{\"rank\":2,\"solved\":0,\"penalty\":0},"
            "\"b\":{\"rank\":3,\"solved\":1,\"penalty\":45},\"move\":-1}]}\n");
}

// A name a spreadsheet would run as a formula is guarded as in the standings' CSV, unless
// the texts go raw.
TEST(DiffExport, TheCsvGuardsFormulas) {
  Contest contest = makeContest({"=SUM(A1)", "Plain"}, 1, {{60, 2, 0, "OK"}});
  StandingsEngine engine(contest, rulesFor(contest));
  const Standings a = engine.at(0);
  const Standings& b = engine.at(1);
  const std::vector<DiffRow> rows = standingsDiff(a, b);
  std::ostringstream guarded;
  writeDiffCsv(contest, rows, guarded);
  EXPECT_NE(guarded.str().find("\r\n'=SUM(A1),1,0,0,2,0,0,-1\r\n"), std::string::npos)
      << guarded.str();
  CsvTexts raw;
  raw.guardFormulas = false;
  std::ostringstream plain;
  writeDiffCsv(contest, rows, plain, raw);
  EXPECT_NE(plain.str().find("\r\n=SUM(A1),1,0,0,2,0,0,-1\r\n"), std::string::npos)
      << plain.str();
}

TEST(DiffExport, NamesLineUpWhateverTheirScript) {
  Contest contest = makeContest({"Команда Альфа", "東京大学", "B"}, 1, {{60, 2, 0, "OK"}});
  StandingsEngine engine(contest, rulesFor(contest));
  const Standings a = engine.at(0);
  const Standings& b = engine.at(1);
  std::ostringstream table;
  writeDiffTable(contest, a, b, standingsDiff(a, b), table);
  const std::vector<std::string> lines = splitLines(table.str());
  ASSERT_EQ(lines.size(), 6u);
  for (size_t i = 3; i < lines.size(); ++i) {
    EXPECT_EQ(displayColumns(lines[i]), displayColumns(lines[2])) << lines[i];
  }
}

}  // namespace
