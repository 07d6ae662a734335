/*
 * Tests the results reader. resultsFormOf sorts the start of a text into scoreboard, feed or
 * neither. readScoreboard turns a JSON object's rows into team ids, problem ids and a grid of
 * cells, and throws a LoadError carrying the path and exit status 2 for input it cannot use.
 * matchResults lines the results up with a contest's teams and problems by id, and fills a message
 * with the first one it cannot match.
 */
#include "input/scoreboard_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "contest_builder.h"
#include "input/load_result.h"

namespace {

TEST(ResultsForm, ToldFromTheFirstMembers) {
  const struct {
    const char* head;
    ResultsForm form;
  } cases[] = {
      {R"({"event_id":"1","state":{"type":"x"},"rows":[)", ResultsForm::kScoreboard},
      {"  \n{\"rows\": []}", ResultsForm::kScoreboard},
      {R"({"type":"contest","id":"c","data":{"rows":1}})", ResultsForm::kFeed},
      {"{\"id\":\"e1\",\"type\":\"teams\"}\n{\"type\":\"x\"}", ResultsForm::kFeed},
      {R"({"a":1})", ResultsForm::kNeither},
      {R"([{"rows":[]}])", ResultsForm::kNeither},
      {"not json", ResultsForm::kNeither},
      {"", ResultsForm::kNeither},
  };
  for (const auto& c : cases) EXPECT_EQ(resultsFormOf(c.head), c.form) << c.head;
}

TEST(Scoreboard, CellsByTeamAndProblem) {
  // Ids may be JSON numbers or strings; both are kept as text, so 42 and 7 come back as "42" and
  // "7".
  const ResultsTable table = readScoreboard(R"({"rows":[
    {"rank":1,"team_id":"t1","score":{"num_solved":2,"total_time":300},
     "problems":[{"problem_id":"a","num_judged":3,"num_pending":0,"solved":true,"time":140},
                 {"problem_id":7,"num_judged":1,"num_pending":0,"solved":true,"time":"2:00:59.999"}]},
    {"rank":2,"team_id":42,
     "problems":[{"problem_id":"a","num_judged":2,"num_pending":1,"solved":false},
                 {"problem_id":7,"num_judged":0,"num_pending":0,"solved":false}]}]})",
                                            "board.json");
  EXPECT_EQ(table.teamIds, (std::vector<std::string>{"t1", "42"}));
  EXPECT_EQ(table.problemIds, (std::vector<std::string>{"a", "7"}));
  const FinalCell& solved = table.cells.at(0, 0);
  EXPECT_TRUE(solved.given && solved.solved);
  EXPECT_EQ(solved.acceptMinute, 140);
  // Solved with three judged counts two rejections: the accepted run is not one of them.
  EXPECT_EQ(solved.rejections(), 2);
  // 2:00:59.999 is cut to 120, not rounded up to 121.
  EXPECT_EQ(table.cells.at(0, 1).acceptMinute, 120);  // a relative time, to its minute
  const FinalCell& pending = table.cells.at(1, 0);
  EXPECT_FALSE(pending.solved);
  // Unsolved, each of the two judged runs is a rejection; the pending run is counted apart.
  EXPECT_EQ(pending.rejections(), 2);
  EXPECT_EQ(pending.pending, 1);
}

TEST(Scoreboard, WhatIsNoScoreboardIsSaid) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{", "not a scoreboard: "},
      {"[]", "not a scoreboard: not a JSON object"},
      {R"({"rows":{}})", "not a scoreboard: no rows"},
      {R"({"rows":[{"problems":[]}]})", "not a scoreboard: row 1 has no team_id"},
      {R"({"rows":[{"team_id":"a"},{"team_id":"a"}]})",
       "not a scoreboard: row 2: team a has another row before"},
      {R"({"rows":[{"team_id":"a","problems":[{"problem_id":"p","num_judged":1,"solved":true}]}]})",
       "not a scoreboard: row 1, problem p: solved without a time"},
      {R"({"rows":[{"team_id":"a","problems":[{"problem_id":"p","num_judged":-1}]}]})",
       "not a scoreboard: row 1, problem p: num_judged or num_pending is no count"},
  };
  for (const auto& c : cases) {
    try {
      readScoreboard(c.text, "board.json");
      ADD_FAILURE() << c.text;
    } catch (const LoadError& error) {
      // Only the start of the message is compared, so the JSON parser's own detail after "not a
      // scoreboard: " for "{" is left free.
      EXPECT_EQ(std::string(error.what()).rfind(c.reason, 0), 0u) << error.what();
      EXPECT_EQ(error.path(), "board.json");
      EXPECT_EQ(error.exitStatus(), 2);
    }
  }
}

TEST(MatchResults, ByTheIdsOfTeamsAndProblems) {
  Contest contest = buildContest({{1, "Alpha"}, {2, "Beta"}}, 2, {});
  contest.teams[0].id = "t1";
  contest.teams[1].id = "t2";
  contest.problemIds = {"a", "b"};
  ResultsTable table;
  table.teamIds = {"t2", "t1", "t9"};
  table.problemIds = {"b", "a"};
  table.cells = FinalCells(3, 2);
  // judged holds 10 * row + column of the table, so a matched cell tells which table cell it came
  // from: 11 is row 1, column 1.
  for (size_t t = 0; t < 3; ++t) {
    for (size_t p = 0; p < 2; ++p) {
      table.cells.at(t, p).given = true;
      table.cells.at(t, p).judged = static_cast<int32_t>(10 * t + p);
    }
  }
  std::string missing;
  const std::optional<FinalCells> cells = matchResults(contest, table, missing);
  ASSERT_TRUE(cells) << missing;
  EXPECT_EQ(cells->at(0, 0).judged, 11);  // t1 is the results' second team, a their second problem
  // Contest team t2 and problem b are the table's first row and column, judged 0.
  EXPECT_EQ(cells->at(1, 1).judged, 0);

  // Each broken id is put back before the next check, so every message comes from one mismatch
  // alone.
  table.teamIds[1] = "t5";
  EXPECT_FALSE(matchResults(contest, table, missing));
  EXPECT_EQ(missing, "team Alpha (id t1) is not in the results");
  table.teamIds[1] = "t1";
  table.problemIds[0] = "z";
  EXPECT_FALSE(matchResults(contest, table, missing));
  EXPECT_EQ(missing, "problem B (id b) is not in the results");
  table.problemIds[0] = "b";
  // Both ids match, but the cell for t2 and b was never given.
  table.cells.at(0, 0).given = false;
  EXPECT_FALSE(matchResults(contest, table, missing));
  EXPECT_EQ(missing, "team Beta (id t2) has no result on problem B");
}

}  // namespace
