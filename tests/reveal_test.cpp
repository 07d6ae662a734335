#include "standings/reveal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contest_builder.h"
#include "feed_verdicts.h"
#include "input/feed_contest.h"
#include "recording_sink.h"
#include "view/ceremony_lines.h"
#include "view/standings_screen.h"

namespace {

constexpr int32_t kFreeze = 4 * 3600;

std::string cellText(const Cell& cell) {
  if (cell.pending != 0) return "?" + std::to_string(cell.pending);
  if (cell.solved != 0) return cell.rejectCount == 0 ? "+" : "+" + std::to_string(cell.rejectCount);
  if (cell.acceptMinute == -1) return ".";
  return "-" + std::to_string(cell.rejectCount);
}

// The board in one line a row: "rank name cells solved penalty".
std::vector<std::string> boardOf(const Contest& contest, const Standings& standings) {
  std::vector<std::string> rows;
  for (const StandingsRow& row : standings.rows) {
    std::string text = std::to_string(row.rank) + " " + contest.teams[row.team].name;
    for (int32_t p = 0; p < standings.problemCount; ++p) {
      text += " " + cellText(standings.cell(row.team, p));
    }
    rows.push_back(text + " " + std::to_string(row.solvedCount) + " " +
                   std::to_string(row.penalty));
  }
  return rows;
}

// Each problem's first solve as "problem:team@time#run", "problem:-" for none.
std::vector<std::string> firstSolvesOf(const Standings& standings) {
  std::vector<std::string> firsts;
  for (size_t p = 0; p < standings.firstSolves.size(); ++p) {
    const FirstSolve& first = standings.firstSolves[p];
    firsts.push_back(std::to_string(p) + ":" +
                     (first.present ? std::to_string(first.team) + "@" +
                                          std::to_string(first.time) + "#" +
                                          std::to_string(first.run)
                                    : "-"));
  }
  return firsts;
}

// A step as "team problem result rankFrom>rankTo", the problem as its letter.
std::string stepText(const Contest& contest, const Reveal::Step& step) {
  return contest.teams[step.team].name + " " + static_cast<char>('A' + step.problem) + " " +
         cellText(step.after) + " " + std::to_string(step.rankFrom) + ">" +
         std::to_string(step.rankTo);
}

TEST(Reveal, StepsInOrderFromTheFrozenBoard) {
  struct Case {
    const char* what;
    std::vector<TeamSpec> teams;
    int32_t problems;
    std::vector<RunSpec> runs;
    std::vector<std::string> frozen;
    std::vector<std::string> steps;
    std::vector<std::string> end;
  };
  const Case cases[] = {
      {"the lowest row first, its pending cells left to right",
       {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}},
       3,
       {{600, "OK", 1, 0},
        {1200, "OK", 2, 0},
        {15000, "WA", 3, 2},
        {15000, "OK", 3, 1},
        {15100, "WA", 3, 0},
        {16000, "OK", 2, 2}},
       {"1 Alpha + . . 1 10", "2 Beta + . ?1 1 20", "3 Gamma ?1 ?1 ?1 0 0"},
       {"Gamma A -1 3>3", "Gamma B + 3>3", "Gamma C -1 3>3", "Beta C + 2>1"},
       {"1 Beta + . + 2 287", "2 Alpha + . . 1 10", "3 Gamma -1 + -1 1 250"}},
      {"a team that climbs: the next step takes the row that is lowest now",
       {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}},
       2,
       {{600, "OK", 1, 0},
        {1200, "OK", 2, 0},
        {1800, "OK", 3, 0},
        {15000, "OK", 3, 1},
        {15000, "WA", 2, 1},
        {15500, "OK", 1, 1}},
       {"1 Alpha + ?1 1 10", "2 Beta + ?1 1 20", "3 Gamma + ?1 1 30"},
       {"Gamma B + 3>1", "Beta B -1 3>3", "Alpha B + 2>1"},
       {"1 Alpha + + 2 269", "2 Gamma + + 2 280", "3 Beta + -1 1 20"}},
      {"rejections before the freeze count in ?N, every hidden run too; a reveal of "
       "compile errors and unjudged runs leaves the cell as it was",
       {{1, "Alpha"}, {2, "Beta"}},
       1,
       {{100, "WA", 2, 0}, {15000, "CE", 2, 0}, {15100, "IN", 2, 0}, {15000, "CE", 1, 0}},
       {"1 Alpha ?1 0 0", "1 Beta ?3 0 0"},
       {"Beta A -1 1>1", "Alpha A . 1>1"},
       {"1 Alpha . 0 0", "1 Beta -1 0 0"}},
      {"hidden runs after a hidden acceptance count in ?N but not in the result",
       {{1, "Alpha"}},
       1,
       {{100, "WA", 1, 0}, {15000, "WA", 1, 0}, {15060, "OK", 1, 0}, {15120, "WA", 1, 0}},
       {"1 Alpha ?4 0 0"},
       {"Alpha A +2 1>1"},
       {"1 Alpha +2 1 291"}},
      {"ties share a rank; a solve parts them",
       {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}, {4, "Delta"}},
       2,
       {{600, "OK", 1, 0},
        {600, "OK", 2, 0},
        {600, "OK", 3, 0},
        {600, "OK", 4, 0},
        {15000, "OK", 2, 1},
        {15000, "WA", 4, 1}},
       {"1 Alpha + . 1 10", "1 Beta + ?1 1 10", "1 Delta + ?1 1 10", "1 Gamma + . 1 10"},
       {"Delta B -1 1>1", "Beta B + 1>1"},
       {"1 Beta + + 2 260", "2 Alpha + . 1 10", "2 Delta + -1 1 10", "2 Gamma + . 1 10"}},
      {"a problem solved before the freeze is never pending; runs of no team or problem "
       "take no part",
       {{1, "Alpha"}},
       2,
       {{600, "OK", 1, 0}, {15000, "WA", 1, 0}, {15000, "OK", 9, 1}, {15000, "OK", 1, 5}},
       {"1 Alpha + . 1 10"},
       {},
       {"1 Alpha + . 1 10"}},
      {"every run hidden",
       {{1, "Alpha"}, {2, "Beta"}},
       2,
       {{14400, "WA", 1, 0}, {14500, "OK", 1, 0}, {15000, "OK", 2, 1}, {16000, "OK", 2, 0}},
       {"1 Alpha ?2 . 0 0", "1 Beta ?1 ?1 0 0"},
       {"Beta A + 1>1", "Alpha A +1 2>1", "Beta B + 2>1"},
       {"1 Beta + + 2 517", "2 Alpha +1 . 1 262"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Contest contest = buildContest(c.teams, c.problems, c.runs);
    Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
    EXPECT_EQ(boardOf(contest, reveal.standings()), c.frozen);
    EXPECT_EQ(reveal.stepCount(), c.steps.size());
    std::vector<std::string> steps;
    while (reveal.forward()) steps.push_back(stepText(contest, *reveal.lastStep()));
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(boardOf(contest, reveal.standings()), c.end);
    EXPECT_TRUE(reveal.atEnd());
    EXPECT_EQ(reveal.step(), reveal.stepCount());
  }
}

TEST(Reveal, WithoutHiddenRunsTheEndIsThereAtOnce) {
  const Contest contest =
      buildContest({{1, "Alpha"}, {2, "Beta"}}, 1, {{600, "WA", 1, 0}, {1200, "OK", 2, 0}}, 18000);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  EXPECT_EQ(reveal.stepCount(), 0u);
  EXPECT_EQ(reveal.hiddenRuns(), 0u);
  EXPECT_TRUE(reveal.atEnd());
  EXPECT_FALSE(reveal.forward());
  EXPECT_FALSE(reveal.back());
  EXPECT_FALSE(reveal.lastStep());
  EXPECT_EQ(reveal.finalFrom(), 0u);
  EXPECT_EQ(boardOf(contest, reveal.standings()),
            (std::vector<std::string>{"1 Beta + 1 20", "2 Alpha -1 0 0"}));
  EXPECT_EQ(reveal.standings().shownMinute, 300) << "nothing left: the contest's end";
}

TEST(Reveal, TheClockStandsAtTheFreezeUntilTheLastResult) {
  const Contest contest = buildContest({{1, "Alpha"}}, 1, {{15000, "OK", 1, 0}}, 18000);
  Reveal reveal(contest, rulesFor(contest), kFreeze + 30, Medals{});
  EXPECT_EQ(reveal.standings().shownMinute, 240);
  reveal.forward();
  EXPECT_EQ(reveal.standings().shownMinute, 300);
}

// Rows are final from the lowest pending row down, but not a row that shares its rank with
// a pending row above it: that team may solve and leave it a rank lower.
TEST(Reveal, FinalRowsAndTheRowInSight) {
  // Frozen: Alpha solved at minute 1; Beta, Delta, Gamma at minute 10 (tied); Omega none.
  const Contest contest =
      buildContest({{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}, {4, "Delta"}, {5, "Omega"}}, 2,
                   {{60, "OK", 1, 0},
                    {600, "OK", 2, 0},
                    {600, "OK", 3, 0},
                    {600, "OK", 4, 0},
                    {15000, "WA", 5, 0},
                    {15000, "OK", 2, 1},
                    {15000, "WA", 4, 1}});
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  struct Expected {
    size_t focus;
    size_t finalFrom;
  };
  // Rows: 0 Alpha, 1 Beta, 2 Delta, 3 Gamma, 4 Omega.
  const Expected expected[] = {
      {4, 5},  // Omega's row is lowest: nothing final
      {2, 4},  // Delta next; Gamma shares its rank
      {1, 4},  // Beta next; Delta and Gamma share its rank
      {0, 0},  // Beta climbed to row 0: everything final, Beta in sight
  };
  for (size_t k = 0;; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(reveal.focusRow(), expected[k].focus);
    EXPECT_EQ(reveal.finalFrom(), expected[k].finalFrom);
    if (const std::optional<Reveal::Step> step = reveal.lastStep()) {
      EXPECT_EQ(step->finalFromBefore, expected[k - 1].finalFrom);
      EXPECT_EQ(step->finalFromAfter, expected[k].finalFrom);
    }
    if (!reveal.forward()) break;
  }
  const Reveal::Step last = *reveal.lastStep();
  EXPECT_EQ(last.rowFrom, 1u);
  EXPECT_EQ(last.rowTo, 0u);
}

TEST(Reveal, MedalsByRank) {
  struct Case {
    Medals medals;
    int32_t rank;
    Medal medal;
  };
  const Case cases[] = {
      {{4, 4, 4}, 1, Medal::kGold},
      {{4, 4, 4}, 4, Medal::kGold},
      {{4, 4, 4}, 5, Medal::kSilver},
      {{4, 4, 4}, 8, Medal::kSilver},
      {{4, 4, 4}, 9, Medal::kBronze},
      {{4, 4, 4}, 12, Medal::kBronze},
      {{4, 4, 4}, 13, Medal::kNone},
      {{1, 0, 2}, 2, Medal::kBronze},
      {{0, 0, 0}, 1, Medal::kNone},
      {{4, 4, 4}, 0, Medal::kNone},
      {{INT32_MAX, INT32_MAX, 1}, INT32_MAX, Medal::kGold},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(medalForRank(c.rank, c.medals), c.medal)
        << c.medals.gold << "," << c.medals.silver << "," << c.medals.bronze << " " << c.rank;
  }
}

// A contest of many teams, problems and verdicts, with runs of no team and runs after
// acceptances: the runs in time order (over five hours) unless `shuffled`. As a feed it is
// scored by a feed's rules (minutes rounded down, ties on the last acceptance).
Contest mixedContest(bool shuffled, bool feed = false) {
  std::vector<TeamSpec> teams;
  for (int32_t t = 1; t <= 24; ++t) teams.push_back({t, "Team " + std::to_string(100 + t)});
  const char* const verdicts[] = {"OK", "WA", "TL", "CE", "OK", "WA", "IN", "OK"};
  std::vector<RunSpec> runs;
  uint32_t random = 12345;
  auto next = [&random](uint32_t range) {
    random = random * 1103515245u + 12345u;
    return static_cast<int32_t>((random >> 16) % range);
  };
  for (int32_t r = 0; r < 400; ++r) {
    const int32_t time = shuffled ? next(18000) : r * 45 - (r % 3 == 0 ? 0 : 15);
    runs.push_back({time, verdicts[next(8)], 1 + next(26), next(5)});
  }
  Contest contest = buildContest(teams, 5, runs, 18000);
  if (feed) {
    contest.format = ContestFormat::kFeed;
    contest.scoring = kFeedScoring;
  }
  for (Verdict& verdict : contest.verdicts) {
    verdict.solved = verdict.text == "OK";
    verdict.penalty = verdict.text == "WA" || verdict.text == "TL";
  }
  return contest;
}

std::string screenOf(const Contest& contest, Reveal& reveal) {
  const Standings& standings = reveal.standings();
  const std::array<SummaryLine, 2> lines = ceremonyLines(contest, reveal, standings);
  RecordingSink sink(true);
  ScreenStream out(sink);
  ScreenLayout layout;
  layout.summaryLines = lines.data();
  drawStandings(contest, standings, out, layout);
  return sink.written;
}

// Each step taken back gives the screen before it byte for byte, and k steps back from
// step k the frozen board's.
TEST(Reveal, EveryStepTakenBackExactly) {
  for (const bool feed : {false, true}) {
    for (const bool shuffled : {false, true}) {
      for (const int32_t freeze : {0, 3 * 3600, kFreeze, 16000}) {
        SCOPED_TRACE(std::to_string(freeze) + (shuffled ? " shuffled" : "") +
                     (feed ? " feed" : ""));
        const Contest contest = mixedContest(shuffled, feed);
        Reveal reveal(contest, rulesFor(contest), freeze, Medals{});
        std::vector<std::string> screens{screenOf(contest, reveal)};
        while (reveal.forward()) screens.push_back(screenOf(contest, reveal));
        ASSERT_EQ(screens.size(), reveal.stepCount() + 1);
        ASSERT_GT(reveal.stepCount(), 3u);
        for (size_t k = 0; k < screens.size(); ++k) {
          reveal.toStart();
          for (size_t i = 0; i < k; ++i) reveal.forward();
          ASSERT_EQ(screenOf(contest, reveal), screens[k]) << "forward to " << k;
          for (size_t i = k; i > 0; --i) {
            ASSERT_TRUE(reveal.back());
            ASSERT_EQ(screenOf(contest, reveal), screens[i - 1])
                << "back from " << k << " to " << i - 1;
          }
          EXPECT_FALSE(reveal.back());
        }
        reveal.toEnd();
        EXPECT_EQ(screenOf(contest, reveal), screens.back());
      }
    }
  }
}

// For runs in time order the end of a ceremony is the replay's end: the same rows, ranks,
// totals, cells and first solves, whatever the freeze; and the frozen board's first solves
// are the replay's at the freeze, taken back to them step by step.
TEST(Reveal, TheEndIsTheReplaysEnd) {
  for (const bool feed : {false, true}) {
    const Contest contest = mixedContest(false, feed);
    const Standings replayed = standingsAt(contest, static_cast<int32_t>(contest.runs.size()));
    for (const int32_t freeze : {0, 3600, kFreeze, 17999, 18000, INT32_MAX}) {
      SCOPED_TRACE(std::to_string(freeze) + (feed ? " feed" : ""));
      Reveal reveal(contest, rulesFor(contest), freeze, Medals{});
      const auto beforeFreeze = std::partition_point(
          contest.runs.begin(), contest.runs.end(), [&](const ::Run& run) { return run.time < freeze; });
      const std::vector<std::string> frozenFirsts = firstSolvesOf(
          standingsAt(contest, static_cast<int32_t>(beforeFreeze - contest.runs.begin())));
      EXPECT_EQ(firstSolvesOf(reveal.standings()), frozenFirsts);
      reveal.toEnd();
      EXPECT_EQ(boardOf(contest, reveal.standings()), boardOf(contest, replayed));
      EXPECT_EQ(firstSolvesOf(reveal.standings()), firstSolvesOf(replayed));
      reveal.toStart();
      EXPECT_EQ(firstSolvesOf(reveal.standings()), frozenFirsts);
    }
  }
}

// Two teams of one id: the ceremony starts from the board as loaded, as the replay's view
// does, so the runs go to the first of them by name there (Amy, though Zed comes first in the
// file), and its end is the replay's end from that board.
TEST(Reveal, ASharedIdsRunsGoAsInTheReplayFromTheBoardAsLoaded) {
  const Contest contest = buildContest({{5, "Zed"}, {5, "Amy"}, {6, "Bob"}}, 2,
                                       {{600, "WA", 5, 0},
                                        {900, "OK", 6, 0},
                                        {15000, "OK", 5, 0},
                                        {16000, "WA", 6, 1}});
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  EXPECT_EQ(boardOf(contest, reveal.standings()),
            (std::vector<std::string>{"1 Bob + ?1 1 15", "2 Amy ?2 . 0 0", "2 Zed . . 0 0"}));
  reveal.toEnd();
  ReplayedContest replayed(buildContest({{5, "Zed"}, {5, "Amy"}, {6, "Bob"}}, 2,
                                        {{600, "WA", 5, 0},
                                         {900, "OK", 6, 0},
                                         {15000, "OK", 5, 0},
                                         {16000, "WA", 6, 1}}));
  replayed.engine.loaded();
  EXPECT_EQ(boardOf(contest, reveal.standings()),
            boardOf(replayed.contest, replayed.engine.at(4)));
}

// ---- Revealed to final results known from elsewhere ------------------------------------------

// A frozen feed: Alpha and Beta submitted after the freeze (at 4:00), and Beta once before it
// without a judgement yet.
Contest frozenFeed() {
  Contest contest = buildContest({{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}}, 2,
                                 {{600, "AC", 1, 0},
                                  {900, "WA", 2, 0},
                                  {1200, "AC", 3, 0},
                                  {14000, "?", 2, 0},
                                  {14500, "?", 1, 1},
                                  {15000, "?", 2, 1},
                                  {16000, "?", 2, 1}});
  scoreAsFeed(contest);
  return contest;
}

// The results as a final scoreboard gives them: cells as "judged", "judged@minute" when
// solved, by team and problem.
FinalCells resultsOf(const std::vector<std::vector<std::string>>& cells) {
  FinalCells results(cells.size(), cells.empty() ? 0 : cells[0].size());
  for (size_t t = 0; t < cells.size(); ++t) {
    for (size_t p = 0; p < cells[t].size(); ++p) {
      FinalCell& cell = results.at(t, p);
      cell.given = true;
      const std::string& text = cells[t][p];
      const size_t at = text.find('@');
      cell.judged = std::stoi(text.substr(0, at));
      if (text.find('?') != std::string::npos) cell.pending = 1;
      if (at != std::string::npos) {
        cell.solved = true;
        cell.acceptMinute = std::stoi(text.substr(at + 1));
      }
    }
  }
  return results;
}

TEST(Reveal, UnjudgedRunsInPendingCellsAreCounted) {
  const Contest contest = frozenFeed();
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  EXPECT_EQ(reveal.unjudgedRuns(), 4u);
  EXPECT_FALSE(reveal.resultsMismatch());
  // A run without a judgement before the freeze hides its cell too.
  EXPECT_EQ(boardOf(contest, reveal.standings()),
            (std::vector<std::string>{"1 Alpha + ?1 1 10", "2 Gamma + . 1 20", "3 Beta ?2 ?2 0 0"}));
}

TEST(Reveal, PendingCellsAreRevealedToTheFinalResults) {
  const Contest contest = frozenFeed();
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{},
                resultsOf({{"1@10", "2@245"}, {"2@235", "3"}, {"1@20", "0"}}));
  ASSERT_FALSE(reveal.resultsMismatch());
  std::vector<std::string> steps;
  while (reveal.forward()) steps.push_back(stepText(contest, *reveal.lastStep()));
  EXPECT_EQ(steps, (std::vector<std::string>{"Beta A +1 3>3", "Beta B -3 3>3", "Alpha B +1 1>1"}));
  // The board the final scoreboard gives, row for row.
  EXPECT_EQ(boardOf(contest, reveal.standings()),
            (std::vector<std::string>{"1 Alpha + +1 2 275", "2 Gamma + . 1 20", "3 Beta +1 -3 1 255"}));
  // Taken back exactly.
  reveal.toStart();
  EXPECT_EQ(boardOf(contest, reveal.standings()),
            (std::vector<std::string>{"1 Alpha + ?1 1 10", "2 Gamma + . 1 20", "3 Beta ?2 ?2 0 0"}));
}

TEST(Reveal, ResultsThatDoNotFitTheFrozenBoard) {
  const Contest contest = frozenFeed();
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> results;
    uint32_t team;
    int32_t problem;
    const char* mismatch;
  };
  const Case cases[] = {
      {"a result still pending", {{"1@10", "2@245"}, {"2@235", "3?"}, {"1@20", "0"}}, 1, 1,
       "1 submission still pending"},
      {"a solve before the freeze gone", {{"1", "2@245"}, {"2@235", "3"}, {"1@20", "0"}}, 0, 0,
       "solved at minute 10 after 0 rejections on the frozen board, otherwise in the results"},
      {"a solve before the freeze at another minute",
       {{"1@11", "2@245"}, {"2@235", "3"}, {"1@20", "0"}}, 0, 0,
       "solved at minute 10 after 0 rejections on the frozen board, otherwise in the results"},
      {"fewer judged than the feed judged", {{"1@10", "2@245"}, {"0", "3"}, {"1@20", "0"}}, 1, 0,
       "1 judged submission on the frozen board, 0 in the results"},
      {"a solve where nothing is hidden", {{"1@10", "2@245"}, {"2@235", "3"}, {"1@20", "1@250"}},
       2, 1, "nothing hidden on the frozen board, but solved in the results"},
      {"judged submissions where nothing is hidden",
       {{"1@10", "2@245"}, {"2@235", "3"}, {"1@20", "2"}}, 2, 1,
       "nothing hidden on the frozen board, but 2 judged submissions in the results"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{}, resultsOf(c.results));
    const std::optional<Reveal::Mismatch>& mismatch = reveal.resultsMismatch();
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->team, c.team);
    EXPECT_EQ(mismatch->problem, c.problem);
    EXPECT_EQ(mismatch->what, c.mismatch);
  }
}

// Who can still finish where, at the frozen board and in the replay of the same feed: Alpha
// and Beta have results to come, Gamma none.
TEST(Reveal, PossibleRanksAsTheFrozenBoardStands) {
  const Contest contest = frozenFeed();
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  auto text = [](const std::vector<RankRange>& ranges) {
    std::string out;
    for (const RankRange& range : ranges) {
      out += std::to_string(range.best) + "-" + std::to_string(range.worst) + " ";
    }
    return out;
  };
  EXPECT_EQ(text(reveal.possibleRanks()), "1-2 2-3 1-3 ");
  StandingsEngine engine(contest, rulesFor(contest));
  engine.at(static_cast<int32_t>(contest.runs.size()));
  EXPECT_EQ(text(engine.possibleRanks()), "1-2 2-3 1-3 ");
  reveal.toEnd();
  EXPECT_EQ(text(reveal.possibleRanks()), "1-1 2-2 3-3 ");
}

}  // namespace
