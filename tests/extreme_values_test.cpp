// Values at the ends of the 32-bit range, carried from the run log through the standings to
// the screen: results are exact wherever they fit, sums that do not fit stay at the nearest
// end of the range, and nothing overflows on the way (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "contest_builder.h"
#include "recording_sink.h"
#include "view/standings_screen.h"

namespace {

std::vector<std::string> drawLines(const Contest& contest, const Standings& standings,
                                   bool terminal = false) {
  RecordingSink sink(false, terminal);
  ScreenStream out(sink);
  drawStandings(contest, standings, out);
  std::vector<std::string> lines;
  std::istringstream in(sink.written);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One team (id 1) that solves every problem at `time`, the first after `firstRejections`.
std::vector<RunSpec> solveAll(int32_t problems, int32_t time, int32_t firstRejections) {
  std::vector<RunSpec> runs;
  for (int32_t i = 0; i < firstRejections; ++i) runs.push_back({time, "WA", 1, 0});
  for (int32_t p = 0; p < problems; ++p) runs.push_back({time, "OK", 1, p});
  return runs;
}

struct PenaltyCase {
  const char* name;
  int32_t problems;
  int32_t time;
  int32_t firstRejections;
  int32_t penalty;
};

TEST(ExtremeValues, PenaltyIsExactWhereItFitsAndStaysAtTheEndOfTheRangeWhereNot) {
  // The largest time is minute 35791395, the smallest minute -35791393.
  const PenaltyCase cases[] = {
      {"59 at the largest time fit", 59, INT32_MAX, 0, 59 * 35791395},
      {"60 at the largest time do not", 60, INT32_MAX, 0, INT32_MAX},
      {"60 whole minutes 35791394 fit to the last minute", 60, 2147483640, 0, 2147483640},
      {"one rejection's 20 minutes more do not", 60, 2147483640, 1, INT32_MAX},
      {"60 at the smallest time fit", 60, INT32_MIN, 0, 60 * -35791393},
      {"61 at the smallest time do not", 61, INT32_MIN, 0, INT32_MIN},
  };
  for (const PenaltyCase& c : cases) {
    const Contest contest =
        buildContest({{1, "T"}}, c.problems, solveAll(c.problems, c.time, c.firstRejections));
    const Standings standings = standingsAt(contest, static_cast<int32_t>(contest.runs.size()));
    EXPECT_EQ(standings.rows[0].solvedCount, c.problems) << c.name;
    EXPECT_EQ(standings.rows[0].penalty, c.penalty) << c.name;

    std::string row = drawLines(contest, standings)[6];
    std::string totals = std::to_string(c.problems) + std::to_string(c.penalty);
    EXPECT_EQ(row.substr(row.size() - totals.size()), totals) << c.name;
  }
}

TEST(ExtremeValues, PenaltiesAtBothEndsOfTheRangeStillRank) {
  // A difference of the two penalties would not fit in 32 bits.
  std::vector<RunSpec> runs = solveAll(61, INT32_MAX, 0);
  for (RunSpec run : solveAll(61, INT32_MIN, 0)) {
    run.userId = 2;
    runs.push_back(run);
  }
  const Contest contest = buildContest({{1, "Late"}, {2, "Early"}}, 61, runs);
  std::vector<std::string> lines =
      drawLines(contest, standingsAt(contest, static_cast<int32_t>(contest.runs.size())));
  EXPECT_EQ(lines[6].substr(0, 9), "  1 Early");
  EXPECT_EQ(lines[7].substr(0, 8), "  2 Late");
}

TEST(ExtremeValues, TimesAndDurationAtTheEndsReachTheScreen) {
  ReplayedContest replayed(buildContest(
      {{1, "T"}}, 1, {{INT32_MAX, "WA", 1, 0, INT32_MIN}, {INT32_MIN, "OK", 1, 0}}, INT32_MIN));
  const Contest& contest = replayed.contest;
  std::vector<std::string> lines = drawLines(contest, replayed.engine.at(1));
  EXPECT_EQ(lines[3], " Last submit  : 596523:14:07 T, A WA On Test -2147483648");
  EXPECT_EQ(lines[8], std::string(68, ' ') + "35791394 of -35791394");

  lines = drawLines(contest, replayed.engine.at(2));
  EXPECT_EQ(lines[2], " Last success : -596523:-14:-8 T, A OK");
  EXPECT_EQ(lines[3], " Last submit  : -596523:-14:-8 T, A OK");
  // Minute -35791393 plus 20 for the rejection.
  EXPECT_EQ(lines[6], "  1 T" + std::string(22, ' ') + "  +1    1-35791373");
  EXPECT_EQ(lines[8], std::string(68, ' ') + "-35791394 of -35791394");
}

struct IdCase {
  const char* name;
  std::vector<int32_t> teamIds;
};

TEST(ExtremeValues, UserIdsAtBothEndsOfTheRangeFindTheirTeamsOnly) {
  const IdCase cases[] = {
      {"few ids at the top", {INT32_MAX - 1, INT32_MAX}},
      {"few ids at the bottom", {INT32_MIN, INT32_MIN + 1}},
      {"ids spread over the whole range", {INT32_MIN, 0, INT32_MAX}},
  };
  // Submitter p solves problem p, so each cell tells whose run reached the team.
  const std::vector<int32_t> submitters = {INT32_MIN, INT32_MIN + 1, -1,       0,
                                           1,         INT32_MAX - 1, INT32_MAX};
  const auto problems = static_cast<int32_t>(submitters.size());
  for (const IdCase& c : cases) {
    std::vector<TeamSpec> teams;
    for (int32_t id : c.teamIds) teams.push_back({id, "team " + std::to_string(id)});
    std::vector<RunSpec> runs;
    for (int32_t p = 0; p < problems; ++p) runs.push_back({60, "OK", submitters[p], p});
    const Contest contest = buildContest(teams, problems, runs);
    const Standings standings = standingsAt(contest, problems);
    for (uint32_t t = 0; t < contest.teams.size(); ++t) {
      const Team& team = contest.teams[t];
      for (int32_t p = 0; p < problems; ++p) {
        EXPECT_EQ(standings.cell(t, p).solved, submitters[p] == team.userId ? 1 : 0)
            << c.name << ": " << team.name << ", problem " << p;
      }
    }
  }
}

TEST(ExtremeValues, ProblemLettersWrapPastTheLastByteValue) {
  // Problem 190 has the letter of code 255, problem 191 the code 256, which as a byte is 0:
  // written as it is to a file, masked on a terminal.
  const Contest contest = buildContest({}, 192, {});
  const Standings standings = loadedStandings(contest);
  const size_t letter190 = 15 + 12 + 4 * 190 + 3;
  const size_t letter191 = letter190 + 4;
  std::string header = drawLines(contest, standings)[5];
  EXPECT_EQ(header[letter190], '\xff');
  EXPECT_EQ(header[letter191], '\0');
  EXPECT_EQ(drawLines(contest, standings, true)[5][letter191], '?');
}

}  // namespace
