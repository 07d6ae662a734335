/*
 * Checks StandingsEngine, which replays a Contest's runs up to a cursor into Standings. Standings
 * hold cells indexed by team, rows in board order with ranks, solved counts, penalties and last
 * acceptances, the last counted submission and success, first solves per problem, and the footer
 * minute. The engine also gives the board as loaded, through loaded(), and follows a contest that
 * grows or is rejudged, through runsAdded and runChanged. Results are checked against hand traces
 * and drawn screen lines. They are also checked against referenceAt, a plain scan fed the board
 * order the engine last produced, and against standingsAt on a copy of the whole contest.
 */
#include "standings/standings_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "contest_builder.h"
#include "input/feed_contest.h"
#include "recording_sink.h"
#include "standings/ranking.h"
#include "view/standings_screen.h"

namespace {

// A copy of a cell's three scored fields, so cells can be compared and printed by gtest.
struct CellValue {
  int32_t acceptMinute;
  int32_t rejectCount;
  uint8_t solved;
  bool operator==(const CellValue& other) const {
    return acceptMinute == other.acceptMinute && rejectCount == other.rejectCount &&
           solved == other.solved;
  }
};

// The team argument is the index in contest.teams, not a board position.
CellValue cellOf(const Standings& standings, uint32_t team, int32_t problem) {
  const Cell& cell = standings.cell(team, problem);
  return {cell.acceptMinute, cell.rejectCount, cell.solved};
}

// Rows are kept in board order, so a team's row is found by its index in contest.teams.
// logic_error fails the test when no row has it.
const StandingsRow& rowOf(const Standings& standings, uint32_t team) {
  for (const StandingsRow& row : standings.rows) {
    if (row.team == team) return row;
  }
  throw std::logic_error("no row for the team");
}

// A counted run as a comparable, printable value; the run and team mean nothing without it.
std::tuple<bool, uint32_t, uint32_t> counted(const CountedRun& run) {
  // A run that is not present compares as (false, 0, 0), whatever its run and team fields hold.
  return run.present ? std::make_tuple(true, run.run, run.team) : std::make_tuple(false, 0u, 0u);
}

// The name of the team a summary reports; nullptr when there is nothing to report.
const char* reportedTeam(const Contest& contest, const CountedRun& counted) {
  return counted.present ? contest.teams[counted.team].name.c_str() : nullptr;
}

bool sameText(const char* a, const char* b) {
  // Two nullptrs are equal, and a nullptr never equals a text. Otherwise the characters are
  // compared.
  return a == nullptr || b == nullptr ? a == b : std::string(a) == b;
}

// Draws the standings into a RecordingSink and splits what was written into lines.
std::vector<std::string> drawnLines(const Contest& contest, const Standings& standings) {
  RecordingSink sink;
  ScreenStream out(sink);
  drawStandings(contest, standings, out);
  std::vector<std::string> lines;
  std::istringstream in(sink.written);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The "Last submit" line as the screen shows it.
std::string submitLine(const Contest& contest, const Standings& standings) {
  // The screen's lines are, in order: index 2 the last success and index 3 the last submit, as the
  // stepping-back test also reads them.
  return drawnLines(contest, standings)[3];
}

// Team K (id 7) and five runs, the fifth by an id that has no team.
Contest workedExample() {
  return buildContest({{7, "K"}}, 2,
                      {{30, "WA", 7, 0, 4},
                       {100, "CE", 7, 0, 0},
                       {125, "OK", 7, 0, 0},
                       {200, "WA", 7, 0, 6},
                       {210, "OK", 9, 1, 0}},
                      900);
}

TEST(StandingsEngine, WorkedExampleStepByStep) {
  struct Row {
    int32_t runs;
    CellValue cell;
    int32_t solvedCount, penalty;
    const char* submitTeam;  // nullptr: nothing to report
    int32_t submitTime;
    const char* submitVerdict;
    const char* successTeam;
    int32_t shownMinute;
    const char* submitLine;  // only counted rejections name a test
  };
  // The screen writes the time as hh:mm:ss, then the team, the problem letter and the verdict. "On
  // Test" appears only for a counted rejection.
  const Row rows[] = {
      {0, {-1, 0, 0}, 0, 0, nullptr, 0, nullptr, nullptr, 0, " Last submit  : "},
      {1, {0, 1, 0}, 0, 0, "K", 30, "WA", nullptr, 0, " Last submit  : 00:00:30 K, A WA On Test 4"},
      // CE is not counted.
      {2, {0, 1, 0}, 0, 0, "K", 30, "WA", nullptr, 0, " Last submit  : 00:00:30 K, A WA On Test 4"},
      {3, {3, 1, 1}, 1, 23, "K", 125, "OK", "K", 2, " Last submit  : 00:02:05 K, A OK"},
      // After the acceptance: nothing.
      {4, {3, 1, 1}, 1, 23, "K", 125, "OK", "K", 2, " Last submit  : 00:02:05 K, A OK"},
      // All runs: the contest's minutes.
      {5, {3, 1, 1}, 1, 23, "K", 125, "OK", "K", 15, " Last submit  : 00:02:05 K, A OK"},
  };
  ReplayedContest replayed(workedExample());
  const Contest& contest = replayed.contest;
  for (const Row& row : rows) {
    SCOPED_TRACE("N=" + std::to_string(row.runs));
    // at() returns the engine's standings, now at exactly this cursor.
    const Standings& standings = replayed.engine.at(row.runs);
    EXPECT_EQ(standings.cursor, row.runs);
    EXPECT_EQ(cellOf(standings, 0, 0), row.cell);
    EXPECT_EQ(cellOf(standings, 0, 1), (CellValue{-1, 0, 0}));
    ASSERT_EQ(standings.rows.size(), 1u);
    EXPECT_EQ(standings.rows[0].solvedCount, row.solvedCount);
    EXPECT_EQ(standings.rows[0].penalty, row.penalty);
    EXPECT_PRED2(sameText, reportedTeam(contest, standings.lastSubmit), row.submitTeam);
    if (row.submitVerdict != nullptr) {
      // lastSubmit.run indexes contest.runs, and a run's verdict indexes contest.verdicts.
      const ::Run& submit = contest.runs[standings.lastSubmit.run];
      EXPECT_EQ(submit.time, row.submitTime);
      EXPECT_EQ(contest.verdicts[submit.verdict].text, row.submitVerdict);
      EXPECT_EQ(submit.problem, 0);
    }
    EXPECT_PRED2(sameText, reportedTeam(contest, standings.lastSuccess), row.successTeam);
    EXPECT_EQ(standings.shownMinute, row.shownMinute);
    EXPECT_EQ(submitLine(contest, standings), row.submitLine);
  }
  // standings() is whatever at() made last, here the standings with all five runs applied.
  const ::Run& success = contest.runs[replayed.engine.standings().lastSuccess.run];
  EXPECT_EQ(success.time, 125);
  EXPECT_EQ(contest.verdicts[success.verdict].text, "OK");
}

TEST(StandingsEngine, StepBackEqualsReachingTheSmallerCursorDirectly) {
  ReplayedContest stepped(workedExample());
  ReplayedContest direct(workedExample());
  for (int32_t n = 1; n <= 5; ++n) {
    stepped.engine.at(n);
    // Both go through at(), so the reused engine must rebuild the smaller cursor as fully as a
    // fresh one.
    const Standings& back = stepped.engine.at(n - 1);
    const Standings& there = direct.engine.at(n - 1);
    EXPECT_EQ(cellOf(back, 0, 0), cellOf(there, 0, 0)) << n;
    EXPECT_EQ(back.rows[0].penalty, there.rows[0].penalty) << n;
    EXPECT_EQ(counted(back.lastSubmit), counted(there.lastSubmit)) << n;
    EXPECT_EQ(counted(back.lastSuccess), counted(there.lastSuccess)) << n;
    EXPECT_EQ(back.shownMinute, there.shownMinute) << n;
  }
  stepped.engine.at(1);
  EXPECT_EQ(stepped.engine.at(0).shownMinute, 0)
      << "stepping back over the only counted submission";
}

TEST(StandingsEngine, VerdictsAreComparedExactly) {
  struct Case {
    const char* verdict;
    CellValue cell;
  };
  const Case cases[] = {
      {"OK", {1, 0, 1}}, {"WA", {0, 1, 0}},  {"ok", {0, 1, 0}},  {"OK ", {0, 1, 0}},
      {"", {0, 1, 0}},   {"CE", {-1, 0, 0}}, {"IG", {-1, 0, 0}}, {"IN", {-1, 0, 0}},
      {"ce", {0, 1, 0}}, {"C", {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // standingsAt builds the standings for one cursor from the contest alone, with run-log rules
    // since buildContest sets no feed scoring.
    const Contest contest = buildContest({{1, "T"}}, 1, {{30, c.verdict, 1, 0}});
    EXPECT_EQ(cellOf(standingsAt(contest, 1), 0, 0), c.cell) << '"' << c.verdict << '"';
  }
}

TEST(AcceptanceMinute, RoundsUpAndFollowsTheFormulaBelowZero) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},
      {1, 1},
      {59, 1},
      {60, 1},
      {61, 2},
      {125, 3},
      {-30, 1},
      {-90, 0},
      {-150, -1},
      {INT32_MAX, 35791395},
      {INT32_MIN, -35791393},
  };
  // The free acceptanceMinute is the run-log rounding: up, with a truncated quotient below zero.
  for (auto [seconds, minute] : cases) EXPECT_EQ(acceptanceMinute(seconds), minute) << seconds;
}

// A feed's minutes are counted down, before the start too; a run log's go by the formula
// above, and its rules say so.
TEST(AcceptanceMinute, AFeedsRulesRoundDownAndFloorBelowZero) {
  Contest feed;
  feed.scoring = kFeedScoring;
  // rulesFor reads the contest's scoring. A default Contest gives run-log rules.
  const Rules feedRules = rulesFor(feed);
  const Rules runlogRules = rulesFor(Contest{});
  // Feed minutes are the floor of seconds / 60. So -61 gives -2, and INT32_MIN, which is
  // -35791394.13 minutes, gives -35791395.
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},
      {1, 0},
      {59, 0},
      {60, 1},
      {119, 1},
      {-1, -1},
      {-59, -1},
      {-60, -1},
      {-61, -2},
      {-150, -3},
      {INT32_MAX, 35791394},
      {INT32_MIN, -35791395},
  };
  for (auto [seconds, minute] : cases) {
    EXPECT_EQ(feedRules.acceptanceMinute(seconds), minute) << seconds;
    EXPECT_EQ(runlogRules.acceptanceMinute(seconds), acceptanceMinute(seconds)) << seconds;
  }
}

TEST(StandingsEngine, PenaltyAddsTwentyPerRejectionBeforeTheAcceptance) {
  const Contest contest = buildContest(
      {{1, "T"}}, 2,
      {{10, "WA", 1, 0}, {20, "TL", 1, 0}, {61, "OK", 1, 0}, {70, "WA", 1, 1}, {80, "WA", 1, 1}});
  // Three rejections precede nothing else on problem 0. The two before the OK at 61 s add 40 to
  // minute 2.
  const Standings standings = standingsAt(contest, 5);
  EXPECT_EQ(standings.rows[0].solvedCount, 1);
  EXPECT_EQ(standings.rows[0].penalty, 42)
      << "2 + 40; rejections of an unsolved problem add nothing";
  EXPECT_EQ(cellOf(standings, 0, 1), (CellValue{0, 2, 0}));
}

TEST(StandingsEngine, RunsAfterTheAcceptanceChangeNothing) {
  const Contest contest = buildContest(
      {{1, "T"}, {2, "U"}}, 1,
      {{60, "OK", 1, 0}, {90, "WA", 2, 0, 5}, {120, "WA", 1, 0, 9}, {150, "OK", 1, 0}});
  const Standings standings = standingsAt(contest, 4);
  EXPECT_EQ(cellOf(standings, 0, 0), (CellValue{1, 0, 1}));
  // Team 1's WA at 120 s is passed over, so the last submission stays U's, with U's test number.
  EXPECT_EQ(rowOf(standings, 0).penalty, 1) << "the second OK keeps the first acceptance minute";
  EXPECT_PRED2(sameText, reportedTeam(contest, standings.lastSubmit), "U");
  EXPECT_EQ(contest.runs[standings.lastSubmit.run].testNumber, 5);
  EXPECT_EQ(contest.runs[standings.lastSuccess.run].time, 60);
}

// Stepping back over the only counted submission leaves nothing to report, whatever the
// standings before showed.
TEST(StandingsEngine, SteppingBackOverTheOnlyCountedRunEmptiesTheSummaries) {
  ReplayedContest replayed(buildContest({{1, "T"}}, 1, {{90, "WA", 1, 0, 3}, {100, "CE", 1, 0}}));
  const Contest& contest = replayed.contest;
  EXPECT_EQ(submitLine(contest, replayed.engine.at(1)),
            " Last submit  : 00:01:30 T, A WA On Test 3");
  // A backward step rebuilds the summaries, so nothing from cursor 1 is left to report.
  const Standings& back = replayed.engine.at(0);
  EXPECT_FALSE(back.lastSubmit.present);
  EXPECT_FALSE(back.lastSuccess.present);
  const std::vector<std::string> lines = drawnLines(contest, back);
  EXPECT_EQ(lines[2], " Last success : ");
  EXPECT_EQ(lines[3], " Last submit  : ");
}

TEST(StandingsEngine, FooterMinute) {
  ReplayedContest replayed(
      buildContest({{1, "T"}}, 1, {{125, "WA", 1, 0}, {4000, "CE", 1, 0}}, 900));
  EXPECT_EQ(replayed.engine.at(1).shownMinute, 2)
      << "rounded down, where the acceptance minute rounds up";
  EXPECT_EQ(replayed.engine.at(2).shownMinute, 15) << "all runs applied: the contest's length";

  const Contest noRuns = buildContest({{1, "T"}}, 1, {}, 90);
  EXPECT_EQ(standingsAt(noRuns, 0).shownMinute, 1);
  // The loaded board replays no run, so its minute is 0. standingsAt at cursor 0 counts as every
  // run applied and shows the 90 s length as minute 1.
  EXPECT_EQ(loadedStandings(noRuns).shownMinute, 0) << "as loaded, nothing is replayed";
}

TEST(StandingsEngine, RunsThatCountForNothing) {
  // Problems outside the range, and an id without a team, change no cell and no summary.
  const Contest contest = buildContest({{1, "T"}}, 2,
                                       {{60, "OK", 1, -1},
                                        {60, "WA", 1, 2},
                                        {60, "OK", 1, INT32_MIN},
                                        {60, "OK", 1, INT32_MAX},
                                        {60, "OK", 42, 0},
                                        {60, "CE", 1, 0}});
  // Problems -1, 2, INT32_MIN and INT32_MAX are out of range for two problems, and id 42 has no
  // team. So neither summary is present.
  const Standings standings = standingsAt(contest, 6);
  EXPECT_EQ(cellOf(standings, 0, 0), (CellValue{-1, 0, 0}));
  EXPECT_EQ(cellOf(standings, 0, 1), (CellValue{-1, 0, 0}));
  EXPECT_FALSE(standings.lastSubmit.present);
  EXPECT_FALSE(standings.lastSuccess.present);
}

// Two teams of one id: the run goes to the one first in the board order of the standings
// made last, which before any is the order of the file.
TEST(StandingsEngine, DuplicateIdsGoToTheFirstTeamInTheOrderOfTheLastStandings) {
  const Contest contest = buildContest({{5, "Zed"}, {5, "Amy"}}, 1, {{60, "OK", 5, 0}});
  // No standings were made before, so the file order puts Zed first and Zed gets the run.
  const Standings direct = standingsAt(contest, 1);
  EXPECT_EQ(contest.teams[direct.rows[0].team].name, "Zed");
  EXPECT_EQ(rowOf(direct, 0).solvedCount, 1);
  EXPECT_EQ(rowOf(direct, 1).solvedCount, 0);

  ReplayedContest replayed(buildContest({{5, "Zed"}, {5, "Amy"}}, 1, {{60, "OK", 5, 0}}));
  // The loaded board sorts by name, and its order is the one at(1) uses to find the first team
  // with id 5.
  replayed.engine.loaded();  // by name: Amy first
  const Standings& afterLoaded = replayed.engine.at(1);
  EXPECT_EQ(replayed.contest.teams[afterLoaded.rows[0].team].name, "Amy");
  EXPECT_EQ(afterLoaded.rows[0].solvedCount, 1);
  EXPECT_PRED2(sameText, reportedTeam(replayed.contest, afterLoaded.lastSuccess), "Amy");
}

// The defining behaviour, written the plain way: every run scans the teams in the given
// order from the front, and runs on a solved problem are looked at and passed over.
struct Reference {
  // Cell of team t and problem p sits at t * problems + p.
  std::vector<CellValue> cells;  // team-major
  std::vector<int32_t> solvedCount;
  std::vector<int32_t> penalty;
  CountedRun lastSubmit;
  CountedRun lastSuccess;
};

// order lists team indexes in the board order of the last standings. A run goes to the first team
// in it with the run's id.
Reference referenceAt(const Contest& contest, const std::vector<uint32_t>& order,
                      int32_t runCount) {
  const auto problems = static_cast<size_t>(contest.problemCount);
  Reference reference;
  reference.cells.assign(contest.teams.size() * problems, CellValue{-1, 0, 0});
  for (int32_t i = 0; i < runCount; ++i) {
    const ::Run& run = contest.runs[static_cast<size_t>(i)];
    VerdictClass verdict = classifyVerdict(contest.verdicts[run.verdict].text);
    if (verdict == VerdictClass::kNotCounted) continue;
    if (run.problem < 0 || run.problem >= contest.problemCount) continue;
    const auto found = std::find_if(order.begin(), order.end(), [&](uint32_t team) {
      return contest.teams[team].userId == run.userId;
    });
    if (found == order.end()) continue;
    const uint32_t team = *found;
    CellValue& cell = reference.cells[team * problems + static_cast<size_t>(run.problem)];
    // Runs on a solved problem are skipped before either summary is touched.
    if (cell.solved != 0) continue;
    reference.lastSubmit = {true, static_cast<uint32_t>(i), team};
    if (verdict == VerdictClass::kRejection) {
      ++cell.rejectCount;
      // A rejection marks the cell as tried with minute 0, as opposed to -1 for untouched.
      cell.acceptMinute = 0;
    } else {
      reference.lastSuccess = {true, static_cast<uint32_t>(i), team};
      cell.acceptMinute = acceptanceMinute(run.time);
      cell.solved = 1;
    }
  }
  for (size_t team = 0; team < contest.teams.size(); ++team) {
    int32_t solvedCount = 0;
    int32_t penalty = 0;
    for (size_t p = 0; p < problems; ++p) {
      const CellValue& cell = reference.cells[team * problems + p];
      if (cell.solved == 0) continue;
      ++solvedCount;
      // Rejections cost 20 minutes here, the run-log rule, and only on solved problems.
      penalty += cell.acceptMinute + 20 * cell.rejectCount;
    }
    reference.solvedCount.push_back(solvedCount);
    reference.penalty.push_back(penalty);
  }
  return reference;
}

TEST(StandingsEngine, IndexedLookupAgreesWithAScanOverRandomContests) {
  // A fixed seed, so every run of the test checks the same 200 contests.
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    // Few distinct ids among many teams gives duplicates; a wide id range the sparse index;
    // thousands of problems more cells than the runs by user mark acceptances in.
    int teamCount = 1 + static_cast<int>(random() % 40);
    const int shape = round % 3;
    // Ids are drawn in 0 to idRange - 1, then shifted down by 5. The 30-id shape crowds many teams
    // onto few ids.
    int32_t idRange = shape == 0 ? 30 : shape == 1 ? 1000000000 : 1000;
    const int32_t problems = shape == 2 ? 17000 : 3;
    std::vector<TeamSpec> teams;
    for (int t = 0; t < teamCount; ++t) {
      teams.push_back({static_cast<int32_t>(random() % static_cast<uint32_t>(idRange)) - 5,
                       std::string(1, static_cast<char>('a' + random() % 3))});
    }
    std::vector<RunSpec> runs;
    const char* verdicts[] = {"OK", "WA", "CE", "TL"};
    for (int r = 0; r < 300; ++r) {
      const TeamSpec& by = teams[random() % teams.size()];
      // One run in ten goes to id 999. With 3 problems, the drawn problems -1 and 3 are out of
      // range, and only rejections carry a test number.
      runs.push_back({static_cast<int32_t>(random() % 18000), verdicts[random() % 4],
                      random() % 10 == 0 ? 999 : by.userId, static_cast<int32_t>(random() % 5) - 1,
                      static_cast<int32_t>(random() % 50)});
    }
    ReplayedContest replayed(buildContest(teams, problems, runs));
    const Contest& contest = replayed.contest;
    // Before any standings, the order of the file; then the board order of the last ones.
    std::vector<uint32_t> order(contest.teams.size());
    std::iota(order.begin(), order.end(), 0u);
    // Cursors go forward and back, so leftovers from a larger cursor, or a stale team order, would
    // show.
    for (int32_t n : {0, 100, 300, 1, 150, 299}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", N=" + std::to_string(n));
      const Reference plain = referenceAt(contest, order, n);
      const Standings& fast = replayed.engine.at(n);
      ASSERT_EQ(counted(fast.lastSubmit), counted(plain.lastSubmit));
      ASSERT_EQ(counted(fast.lastSuccess), counted(plain.lastSuccess));
      ASSERT_EQ(fast.rows.size(), contest.teams.size());
      for (uint32_t t = 0; t < contest.teams.size(); ++t) {
        for (int32_t p = 0; p < problems; ++p) {
          ASSERT_EQ(cellOf(fast, t, p),
                    plain.cells[t * static_cast<size_t>(problems) + static_cast<size_t>(p)])
              << "team " << t << ", problem " << p;
        }
        ASSERT_EQ(rowOf(fast, t).solvedCount, plain.solvedCount[t]);
        ASSERT_EQ(rowOf(fast, t).penalty, plain.penalty[t]);
      }
      // The next reference uses the board order the engine just produced. That is the order the
      // engine itself resolves duplicate ids by.
      for (size_t i = 0; i < fast.rows.size(); ++i) order[i] = fast.rows[i].team;
    }
  }
}

// ---- The board: rows in order, with their ranks ------------------------------------------

struct ExpectedRow {
  std::string name;
  int32_t rank;
  int32_t solvedCount;
  int32_t penalty;
};

// Equality over all four fields, so gtest can compare whole expected boards.
bool operator==(const ExpectedRow& a, const ExpectedRow& b) {
  return a.name == b.name && a.rank == b.rank && a.solvedCount == b.solvedCount &&
         a.penalty == b.penalty;
}

// Prints a row readably in gtest's failure messages.
std::ostream& operator<<(std::ostream& out, const ExpectedRow& row) {
  return out << "{" << row.name << ", rank " << row.rank << ", " << row.solvedCount << " solved, "
             << row.penalty << "}";
}

// Turns the board into names, ranks, solved counts and penalties, in row order.
std::vector<ExpectedRow> rowsOf(const Contest& contest, const Standings& standings) {
  std::vector<ExpectedRow> rows;
  for (const StandingsRow& row : standings.rows) {
    rows.push_back({contest.teams[row.team].name, row.rank, row.solvedCount, row.penalty});
  }
  return rows;
}

// A feed's verdicts by their judgement types: AC solves, WA and TLE are penalised, CE is
// neither (compile errors), and "BOTH" is a type with both flags, which solves.
Contest asFeed(Contest contest, int32_t penaltyMinutes = 20) {
  // Besides the verdict flags, the feed format, feed scoring, a custom penalty per rejection and
  // no test numbers are set. The last matches what the growing-contest test sets for its feed.
  contest.format = ContestFormat::kFeed;
  contest.scoring = kFeedScoring;
  contest.scoring.penaltyPerRejection = penaltyMinutes;
  contest.reportsTests = false;
  for (Verdict& verdict : contest.verdicts) {
    // The solved flag is tested first by the engine's scoring, as the "BOTH" case shows. There a
    // run with both flags solves and its own penalty flag adds nothing.
    verdict.solved = verdict.text == "AC" || verdict.text == "BOTH";
    verdict.penalty = verdict.text == "WA" || verdict.text == "TLE" || verdict.text == "BOTH";
  }
  return contest;
}

// Team `userId` accepts problems 0, 1, ... at the given seconds.
std::vector<RunSpec> accepts(int32_t userId, const std::vector<int32_t>& seconds,
                             const char* verdict = "OK") {
  std::vector<RunSpec> runs;
  for (size_t p = 0; p < seconds.size(); ++p) {
    // Problem p gets seconds[p]. A list shorter than the problem count leaves the later problems
    // untried.
    runs.push_back({seconds[p], verdict, userId, static_cast<int32_t>(p)});
  }
  return runs;
}

std::vector<RunSpec> joined(const std::vector<std::vector<RunSpec>>& parts) {
  std::vector<RunSpec> runs;
  // Concatenates the parts in order, so the run indexes follow the order of the parts.
  for (const std::vector<RunSpec>& part : parts) runs.insert(runs.end(), part.begin(), part.end());
  return runs;
}

// Four teams of 40 penalty minutes with two problems solved, their last acceptances at
// minutes 30 (Z), 20 (W), 25 (V) and 20 (U).
Contest equalPenalties() {
  // Feed minutes: Z 10 + 30, W 20 + 20, V 15 + 25, U 20 + 20, each 40. The last acceptances are
  // 30, 20, 25 and 20.
  return buildContest({{1, "Z"}, {2, "W"}, {3, "V"}, {4, "U"}}, 2,
                      joined({accepts(1, {600, 1800}, "AC"), accepts(2, {1200, 1200}, "AC"),
                              accepts(3, {900, 1500}, "AC"), accepts(4, {1200, 1200}, "AC")}));
}

struct BoardCase {
  const char* name;
  Contest contest;
  int32_t cursor;    // -1: the board as loaded
  bool loadedFirst;  // the board as loaded made before at(cursor)
  std::vector<ExpectedRow> rows;
};

std::vector<BoardCase> boardCases() {
  std::vector<BoardCase> cases;
  // Names are compared as bytes, so capitals sort before lower case: Alpha, Gamma, beta. Nobody is
  // scored yet, so all share rank 1.
  cases.push_back({"as loaded: every team by name, all ranked first",
                   buildContest({{1, "beta"}, {2, "Alpha"}, {3, "Gamma"}}, 1, {{60, "OK", 1, 0}}),
                   -1,
                   false,
                   {{"Alpha", 1, 0, 0}, {"Gamma", 1, 0, 0}, {"beta", 1, 0, 0}}});
  // Byte order puts "B" before "a" and "b", behind the one team that solved.
  cases.push_back({"ties share a rank and stand by name, bytes compared",
                   buildContest({{1, "b"}, {2, "a"}, {3, "c"}, {4, "B"}}, 1, {{60, "OK", 3, 0}}),
                   1,
                   false,
                   {{"c", 1, 1, 1}, {"B", 2, 0, 0}, {"a", 2, 0, 0}, {"b", 2, 0, 0}}});
  // Three solved at 30, 30, 40 minutes against 40, 40, 40; two at 20 and 20; none.
  cases.push_back(
      {"ties share the rank of the first of them, the next counts every row",
       buildContest({{1, "f"}, {2, "e"}, {3, "d"}, {4, "c"}, {5, "b"}, {6, "a"}}, 3,
                    joined({accepts(6, {1800, 1800, 2400}), accepts(5, {1800, 1800, 2400}),
                            accepts(4, {2400, 2400, 2400}), accepts(3, {1200, 1200}),
                            accepts(2, {1200, 1200})})),
       13,
       false,
       {{"a", 1, 3, 100},
        {"b", 1, 3, 100},
        {"c", 3, 3, 120},
        {"d", 4, 2, 40},
        {"e", 4, 2, 40},
        {"f", 6, 0, 0}}});
  // B's OK at 60 s is minute 1, plus 20 for the WA, giving 21. A's OK at 120 s is minute 2, so A
  // leads.
  cases.push_back({"fewer penalty minutes first among equal solved counts",
                   buildContest({{1, "A"}, {2, "B"}}, 2,
                                {{60, "WA", 2, 0}, {60, "OK", 2, 0}, {120, "OK", 1, 0}}),
                   3,
                   false,
                   {{"A", 1, 1, 2}, {"B", 2, 1, 21}}});
  // Bob's OK at 90 s rounds up to minute 2. Amy's row shows that the run for id 5 went to Zed
  // alone.
  cases.push_back(
      {"duplicate ids, replayed at once: the first team of the file",
       buildContest({{5, "Zed"}, {5, "Amy"}, {6, "Bob"}}, 1, {{60, "OK", 5, 0}, {90, "OK", 6, 0}}),
       2,
       false,
       {{"Zed", 1, 1, 1}, {"Bob", 2, 1, 2}, {"Amy", 3, 0, 0}}});
  cases.push_back(
      {"duplicate ids after the board as loaded: the first by name",
       buildContest({{5, "Zed"}, {5, "Amy"}, {6, "Bob"}}, 1, {{60, "OK", 5, 0}, {90, "OK", 6, 0}}),
       2,
       true,
       {{"Amy", 1, 1, 1}, {"Bob", 2, 1, 2}, {"Zed", 3, 0, 0}}});
  // Id 3 has no team, problems 2, -1 and 7 are out of range, and U's OK at 120 s is minute 2.
  cases.push_back({"runs of unknown ids and problems out of range count for nothing",
                   buildContest({{1, "T"}, {2, "U"}}, 2,
                                {{60, "OK", 3, 0},
                                 {60, "OK", 1, 2},
                                 {60, "OK", 1, -1},
                                 {60, "WA", 2, 7},
                                 {120, "OK", 2, 1}}),
                   5,
                   false,
                   {{"U", 1, 1, 2}, {"T", 2, 0, 0}}});
  // Feeds: minutes rounded down, the contest's penalty, ties by the last acceptance.
  cases.push_back(
      {"a feed rounds the minute down and takes its penalty time",
       asFeed(buildContest({{1, "T"}}, 2, {{30, "WA", 1, 0}, {119, "AC", 1, 0}, {59, "AC", 1, 1}}),
              7),
       3,
       false,
       {{"T", 1, 2, 1 + 7 + 0}}});
  // Flooring -30, -90 and -150 s gives minutes -1, -2 and -3, so the penalty sums to -6.
  cases.push_back({"a feed floors negative times",
                   asFeed(buildContest({{1, "T"}}, 3,
                                       {{-30, "AC", 1, 0}, {-90, "AC", 1, 1}, {-150, "AC", 1, 2}})),
                   3,
                   false,
                   {{"T", 1, 3, -1 - 2 - 3}}});
  // X: 10 and 50 minutes; Y: 30 and 30; equal in solved and penalty.
  cases.push_back({"a run log ranks equal penalties together, by name",
                   buildContest({{1, "X"}, {2, "Y"}}, 2,
                                joined({accepts(1, {600, 3000}), accepts(2, {1800, 1800})})),
                   4,
                   false,
                   {{"X", 1, 2, 60}, {"Y", 1, 2, 60}}});
  // Feed: Y's last acceptance, at minute 30, beats X's at 50, so Y comes first and X gets rank 2
  // of its own.
  cases.push_back({"a feed puts the earlier last acceptance first, with its own rank",
                   asFeed(buildContest(
                       {{1, "X"}, {2, "Y"}}, 2,
                       joined({accepts(1, {600, 3000}, "AC"), accepts(2, {1800, 1800}, "AC")}))),
                   4,
                   false,
                   {{"Y", 1, 2, 60}, {"X", 2, 2, 60}}});
  // All four equal in solved count and penalty; U and W also in the last acceptance.
  cases.push_back({"a feed shares a rank only when the last acceptance is equal too",
                   asFeed(equalPenalties()),
                   8,
                   false,
                   {{"U", 1, 2, 40}, {"W", 1, 2, 40}, {"V", 3, 2, 40}, {"Z", 4, 2, 40}}});
  // U: the CE on problem 1 counts nothing, the TLE adds 10, and BOTH at 180 s solves at minute 3,
  // giving 13. T's CE adds nothing to its minute 2.
  cases.push_back({"a feed's verdict with neither flag counts nothing",
                   asFeed(buildContest({{1, "T"}, {2, "U"}}, 2,
                                       {{60, "CE", 1, 0},
                                        {120, "AC", 1, 0},
                                        {60, "CE", 2, 1},
                                        {90, "TLE", 2, 0},
                                        {180, "BOTH", 2, 0}}),
                          10),
                   5,
                   false,
                   {{"T", 1, 1, 2}, {"U", 2, 1, 13}}});
  return cases;
}

TEST(StandingsEngine, BoardsOfSmallContests) {
  for (const BoardCase& c : boardCases()) {
    SCOPED_TRACE(c.name);
    // Built directly, so the engine has made no standings until loaded() or at().
    StandingsEngine engine(c.contest, rulesFor(c.contest));
    // loaded() is called when the case wants the loaded board itself, or wants its name order to
    // decide duplicate ids before at().
    if (c.loadedFirst || c.cursor < 0) engine.loaded();
    const Standings& standings = c.cursor < 0 ? engine.standings() : engine.at(c.cursor);
    EXPECT_EQ(rowsOf(c.contest, standings), c.rows);
  }
}

// The rows hold the last acceptance minute, by which a feed's ties are broken; a run log
// ranks the same teams together, by name.
TEST(StandingsEngine, TheLastAcceptanceBreaksOnlyAFeedsTies) {
  // With feed rules the rows come out U, W, V, Z, so their last acceptances read 20, 20, 25, 30.
  const Contest feed = asFeed(equalPenalties());
  const Standings standings = standingsAt(feed, 8);
  std::vector<int32_t> lastAccepts;
  for (const StandingsRow& row : standings.rows) lastAccepts.push_back(row.lastAccept);
  EXPECT_EQ(lastAccepts, (std::vector<int32_t>{20, 20, 25, 30}));

  Contest runlog = equalPenalties();
  // Renamed to "OK" because run-log rules solve only on that exact text.
  for (Verdict& verdict : runlog.verdicts) verdict.text = "OK";
  // Run log: all four have 2 solved and 40 minutes, so they share rank 1, in name order, whatever
  // their last acceptances.
  EXPECT_EQ(rowsOf(runlog, standingsAt(runlog, 8)),
            (std::vector<ExpectedRow>{
                {"U", 1, 2, 40}, {"V", 1, 2, 40}, {"W", 1, 2, 40}, {"Z", 1, 2, 40}}));
}

// ---- First solves --------------------------------------------------------------------------

struct ExpectedFirst {
  // For an unsolved problem, time and run are not compared.
  const char* team;  // nullptr: not solved yet
  int32_t time;
  uint32_t run;
};

struct FirstSolveCase {
  const char* name;
  Contest contest;
  int32_t cursor;
  std::vector<ExpectedFirst> problems;
};

TEST(StandingsEngine, FirstSolvesPerProblem) {
  const std::vector<TeamSpec> teams = {{1, "A"}, {2, "B"}};
  // The earliest time wins, and equal times go to the earlier run. In the "second acceptance"
  // case, A's OK at 50 s finds A's problem already solved and does not count, even though it is
  // the earlier time.
  const FirstSolveCase cases[] = {
      {"the earlier time wins over the earlier run",
       buildContest(teams, 1, {{200, "OK", 2, 0}, {100, "OK", 1, 0}}),
       2,
       {{"A", 100, 1}}},
      {"equal times: the earlier run",
       buildContest(teams, 1, {{100, "OK", 2, 0}, {100, "OK", 1, 0}}),
       2,
       {{"B", 100, 0}}},
      {"only the applied runs",
       buildContest(teams, 1, {{200, "OK", 2, 0}, {100, "OK", 1, 0}}),
       1,
       {{"B", 200, 0}}},
      {"a problem nobody solved",
       buildContest(teams, 2, {{60, "WA", 1, 1}, {100, "OK", 1, 0}}),
       2,
       {{"A", 100, 1}, {nullptr, 0, 0}}},
      {"the cursor before the first acceptance",
       buildContest(teams, 1, {{60, "WA", 1, 0}, {100, "OK", 1, 0}}),
       1,
       {{nullptr, 0, 0}}},
      {"a team's second acceptance finds the problem solved",
       buildContest(teams, 1, {{300, "OK", 1, 0}, {50, "OK", 1, 0}}),
       2,
       {{"A", 300, 0}}},
      {"acceptances that count for no team",
       buildContest(teams, 2,
                    {{10, "OK", 9, 0}, {20, "OK", 2, 5}, {30, "CE", 1, 0}, {40, "OK", 2, 0}}),
       4,
       {{"B", 40, 3}, {nullptr, 0, 0}}},
      {"each problem its own",
       buildContest(teams, 2, {{500, "OK", 1, 1}, {400, "OK", 2, 0}, {450, "OK", 2, 1}}),
       3,
       {{"B", 400, 1}, {"B", 450, 2}}},
  };
  for (const FirstSolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Standings standings = standingsAt(c.contest, c.cursor);
    // There is one first-solve entry per problem, solved or not.
    ASSERT_EQ(standings.firstSolves.size(), c.problems.size());
    for (size_t p = 0; p < c.problems.size(); ++p) {
      const FirstSolve& got = standings.firstSolves[p];
      const ExpectedFirst& want = c.problems[p];
      ASSERT_EQ(got.present, want.team != nullptr) << "problem " << p;
      if (!got.present) continue;
      EXPECT_EQ(c.contest.teams[got.team].name, want.team) << "problem " << p;
      EXPECT_EQ(got.time, want.time) << "problem " << p;
      EXPECT_EQ(got.run, want.run) << "problem " << p;
    }
  }
  // As loaded, nothing is solved.
  const Contest contest = buildContest(teams, 1, {{100, "OK", 1, 0}});
  ASSERT_EQ(loadedStandings(contest).firstSolves.size(), 1u);
  // The loaded board applies no run, so nothing is solved yet.
  EXPECT_FALSE(loadedStandings(contest).firstSolves[0].present);
}

}  // namespace

// ---- A contest that grows -------------------------------------------------------------------

// Everything a board shows, as one comparable text.
std::string everything(const Contest& contest, const Standings& standings) {
  std::ostringstream out;
  out << "cursor " << standings.cursor << " minute " << standings.shownMinute << "\n";
  for (const StandingsRow& row : standings.rows) {
    out << row.rank << " " << contest.teams[row.team].name << " " << row.solvedCount << " "
        << row.penalty << " " << row.lastAccept << " |";
    for (int32_t p = 0; p < standings.problemCount; ++p) {
      const Cell& cell = standings.cell(row.team, p);
      out << " " << cell.acceptMinute << "/" << cell.rejectCount << "/" << int{cell.solved} << "/"
          << cell.pending;
    }
    out << "\n";
  }
  const auto [submitted, submitRun, submitTeam] = counted(standings.lastSubmit);
  const auto [succeeded, successRun, successTeam] = counted(standings.lastSuccess);
  out << "submit " << submitted << " " << submitRun << " " << submitTeam << "\n";
  out << "success " << succeeded << " " << successRun << " " << successTeam << "\n";
  for (const FirstSolve& first : standings.firstSolves) {
    out << "first " << first.present << " " << first.team << " " << first.time << " "
        << first.run << "\n";
  }
  return out.str();
}

// A feed whose submissions arrive, some before their judgement, and are judged, some of them
// again: at every change the board, at the end (where a live view stays) and at another
// cursor, is the board of the contest as it now stands loaded whole.
TEST(StandingsEngine, AGrowingContestScoresAsTheWholeOfItWould) {
  // A fixed seed makes every run of the test replay the same 40 contests.
  std::mt19937 random(2024);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<TeamSpec> teams;
    const int teamCount = 1 + static_cast<int>(random() % 12);
    // Team ids start at 100, so id 7 below never has a team.
    for (int t = 0; t < teamCount; ++t) teams.push_back({100 + t, "team" + std::to_string(t)});
    Contest growing = buildContest(teams, 4, {});
    growing.format = ContestFormat::kFeed;
    growing.scoring = kFeedScoring;
    growing.reportsTests = false;
    // The fourth flag is set only on the last verdict, the one that stands for a submission
    // without a judgement yet.
    growing.verdicts = {{"AC", true, false, false},
                        {"WA", false, true, false},
                        {"CE", false, false, false},
                        {"", false, false, true}};
    constexpr uint32_t kJudged = 3;  // the first three; the last is "no judgement yet"
    StandingsEngine engine(growing, rulesFor(growing));
    int32_t time = 0;
    std::vector<uint32_t> unjudged;
    // The engine first shows the loaded board, as a live view would before any run arrives.
    engine.loaded();
    for (int change = 0; change < 60; ++change) {
      const unsigned what = random() % 4;
      // Adding runs is the first step when there are none, since the other changes need a run to
      // change.
      if (what <= 1 || growing.runs.empty()) {
        for (unsigned n = 1 + random() % 6; n > 0; --n) {
          ::Run run;
          time += static_cast<int32_t>(random() % 200);
          run.time = time;
          run.userId = random() % 10 == 0 ? 7 : 100 + static_cast<int32_t>(random() % teamCount);
          // Problems 0 to 4 are drawn, and 4 is out of range for four problems. About one in
          // twenty draws subtracts one, which can also give -1.
          run.problem = static_cast<int32_t>(random() % 5) - (random() % 20 == 0 ? 1 : 0);
          // One run in three arrives unjudged, and its position is kept so a later step can judge
          // it.
          run.verdict = random() % 3 == 0 ? kJudged : static_cast<uint32_t>(random() % kJudged);
          if (run.verdict == kJudged) unjudged.push_back(static_cast<uint32_t>(growing.runs.size()));
          growing.runs.push_back(run);
        }
        // Called once after the whole batch is appended, not once per run.
        engine.runsAdded();
      } else if (what == 2 && !unjudged.empty()) {
        const size_t pick = random() % unjudged.size();
        const uint32_t position = unjudged[pick];
        unjudged.erase(unjudged.begin() + static_cast<std::ptrdiff_t>(pick));
        growing.runs[position].verdict = static_cast<uint32_t>(random() % kJudged);
        // The verdict is changed in the contest first, then the engine is told which run changed.
        engine.runChanged(position);
      } else {
        // A rejudgement, or a judgement taken back.
        const auto position = static_cast<uint32_t>(random() % growing.runs.size());
        // This may take a judgement back. Such a run is not put back on the unjudged list, so only
        // this branch touches it again.
        growing.runs[position].verdict = static_cast<uint32_t>(random() % (kJudged + 1));
        engine.runChanged(position);
      }
      const auto end = static_cast<int32_t>(growing.runs.size());
      // The cursor returns to the end after a random one, so a live view that has looked elsewhere
      // must come back to the same board.
      for (const int32_t cursor : {end, static_cast<int32_t>(random() % (end + 1)), end}) {
        SCOPED_TRACE("change " + std::to_string(change) + ", cursor " + std::to_string(cursor));
        // The reference is built from a contest snapshot taken at this point, by standingsAt, with
        // none of the engine's history.
        const Contest whole = growing;
        ASSERT_EQ(everything(growing, engine.at(cursor)), everything(whole, standingsAt(whole, cursor)));
      }
    }
  }
}
