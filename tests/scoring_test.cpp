#include "standings/scoring.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A cell as the board shows it: "." untouched, "+" or "+N" solved, "-N" rejected, "?N"
// pending.
std::string shown(const Cell& cell) {
  if (cell.pending != 0) return "?" + std::to_string(cell.pending);
  if (cell.solved != 0) return cell.rejectCount == 0 ? "+" : "+" + std::to_string(cell.rejectCount);
  if (cell.acceptMinute == -1) return ".";
  return "-" + std::to_string(cell.rejectCount);
}

// Runs as letters: R rejection, A acceptance (at minute 30), P outcome not known, N not
// counted.
Cell applied(const std::string& runs) {
  Cell cell;
  for (const char run : runs) {
    const RunEffect effect = run == 'R'   ? RunEffect::kRejection
                             : run == 'A' ? RunEffect::kAcceptance
                             : run == 'P' ? RunEffect::kPending
                                          : RunEffect::kNone;
    applyRun(cell, effect, 30);
  }
  return cell;
}

TEST(Scoring, WhatRunsLeaveInACell) {
  const struct {
    const char* runs;
    const char* cell;
  } cases[] = {
      {"", "."},      {"N", "."},    {"R", "-1"},   {"RNR", "-2"},
      {"A", "+"},     {"RRA", "+2"}, {"ARRA", "+"},  // after the acceptance nothing counts
      {"P", "?1"},    {"RP", "?2"},                  // its rejection and the run not judged
      {"PR", "?2"},                                  // a rejection after a pending run adds to it
      {"RPPR", "?4"}, {"PA", "+"},                   // an acceptance solves it whatever was pending
      {"RPA", "+1"},  {"AP", "+"},   {"PN", "?1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(applied(c.runs)), c.cell) << c.runs;
  }
}

TEST(Scoring, OnlyRejectionsAndAcceptancesOfAnUnsolvedCellCount) {
  Cell cell;
  EXPECT_FALSE(applyRun(cell, RunEffect::kPending, 0));
  EXPECT_FALSE(applyRun(cell, RunEffect::kNone, 0));
  EXPECT_TRUE(applyRun(cell, RunEffect::kRejection, 0));
  EXPECT_TRUE(applyRun(cell, RunEffect::kAcceptance, 12));
  EXPECT_EQ(cell.acceptMinute, 12);
  EXPECT_FALSE(applyRun(cell, RunEffect::kRejection, 0));
  EXPECT_FALSE(applyRun(cell, RunEffect::kAcceptance, 40));
  EXPECT_EQ(cell.acceptMinute, 12);
}

TEST(Scoring, AnOutcomeSetFromElsewhereReplacesWhatTheRunsLeft) {
  Cell cell = applied("RP");
  setOutcome(cell, CellOutcome{true, 250, 3});
  EXPECT_EQ(shown(cell), "+3");
  EXPECT_EQ(cell.acceptMinute, 250);
  setOutcome(cell, CellOutcome{false, 0, 2});
  EXPECT_EQ(shown(cell), "-2");
  setOutcome(cell, CellOutcome{false, 0, 0});
  EXPECT_EQ(shown(cell), ".");
}

TEST(Scoring, TheScoreOfATeamsCells) {
  Rules rules;
  rules.penaltyPerRejection = 20;
  std::vector<Cell> cells = {applied("RRA"), applied("R"), applied("A"), applied("P")};
  cells[2].acceptMinute = 100;
  const TeamScore score = scoreCells(cells.data(), cells.size(), rules);
  EXPECT_EQ(score.solvedCount, 2);
  EXPECT_EQ(score.penalty, 30 + 2 * 20 + 100);
  EXPECT_EQ(score.lastAccept, 100);
  // The sum in 64 bits, held to the int range only when it is shown or ranked.
  TeamScore huge;
  Cell late = applied("A");
  late.acceptMinute = INT32_MAX;
  addSolved(huge, late, rules);
  addSolved(huge, late, rules);
  EXPECT_EQ(huge.penalty, 2 * int64_t{INT32_MAX});
  EXPECT_EQ(huge.totals().penalty, INT32_MAX);
}

TEST(Scoring, TheFirstSolveIsTheEarliestThenTheEarlierRun) {
  FirstSolve first;
  keepFirst(first, 3, 600, 40);
  keepFirst(first, 4, 700, 10);  // later
  EXPECT_EQ(first.team, 3u);
  keepFirst(first, 5, 600, 41);  // as early, but a later run
  EXPECT_EQ(first.team, 3u);
  keepFirst(first, 6, 600, 39);
  EXPECT_EQ(first.team, 6u);
  keepFirst(first, 7, 599, 90);
  EXPECT_EQ(first.team, 7u);
}

// The replay of a team's runs, written to keep branches off its path, leaves what applying
// its runs one by one leaves: cells, score and last counted runs, at every cut.
TEST(Scoring, ATeamsReplayIsItsRunsAppliedOneByOne) {
  std::mt19937 random(7);
  Rules rules;
  rules.penaltyPerRejection = 7;
  constexpr size_t kProblems = 4;
  for (int round = 0; round < 300; ++round) {
    std::vector<ScoredRun> runs;
    uint32_t position = 0;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      position += 1 + random() % 3;
      const auto problem = static_cast<int32_t>(random() % kProblems);
      switch (random() % 4) {
        case 0:
          runs.push_back(
              {position | ScoredRun::kAccepted, problem, static_cast<int32_t>(random() % 300)});
          break;
        case 1:
          runs.push_back({position | ScoredRun::kPending, problem, 0});
          break;
        default:
          runs.push_back({position, problem, 0});
      }
    }
    for (const uint32_t cut : {0u, position / 2, position + 1}) {
      std::vector<Cell> fast(kProblems, applied("RA"));  // not reset by the caller
      const TeamReplay replay =
          replayTeam(fast.data(), kProblems, runs.data(), runs.data() + runs.size(), cut, rules);
      std::vector<Cell> plain(kProblems);
      int64_t lastSubmission = -1;
      int64_t lastSuccess = -1;
      for (const ScoredRun& run : runs) {
        if (run.position() >= cut) break;
        if (applyRun(plain[static_cast<size_t>(run.problem)], run.effect(), run.acceptMinute)) {
          lastSubmission = run.position();
          if (run.effect() == RunEffect::kAcceptance) lastSuccess = run.position();
        }
      }
      const TeamScore score = scoreCells(plain.data(), kProblems, rules);
      for (size_t p = 0; p < kProblems; ++p) {
        EXPECT_EQ(shown(fast[p]), shown(plain[p])) << "round " << round << " problem " << p;
        EXPECT_EQ(fast[p].acceptMinute, plain[p].acceptMinute);
      }
      EXPECT_EQ(replay.score.solvedCount, score.solvedCount);
      EXPECT_EQ(replay.score.penalty, score.penalty);
      EXPECT_EQ(replay.score.lastAccept, score.lastAccept);
      EXPECT_EQ(replay.lastSubmission, lastSubmission);
      EXPECT_EQ(replay.lastSuccess, lastSuccess);
    }
  }
}

}  // namespace
