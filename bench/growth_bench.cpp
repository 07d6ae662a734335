// Times how the engine follows a contest that changes under it, at contest scale: a run
// appended at the end, its verdict changed, a rejudgement in the middle, each re-scored and
// its board made (the standings value, sorted and ranked) with the cursor at the end, as a
// live view keeps it; and beside them a step by one run and a jump over all of them.
//
//   growth_bench RUNLOG [REPETITIONS]
//
// Each figure is the best of its timings, the median in brackets, in milliseconds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "input/runlog_loader.h"
#include "standings/rules.h"
#include "standings/standings_engine.h"
#include "timing.h"
#include "view/screen_stream.h"
#include "view/standings_screen.h"

namespace {

uint32_t verdictNamed(Contest& contest, const char* text) {
  for (uint32_t v = 0; v < contest.verdicts.size(); ++v) {
    if (contest.verdicts[v].text == text) return v;
  }
  contest.verdicts.push_back(Verdict{text});
  return static_cast<uint32_t>(contest.verdicts.size() - 1);
}

void print(const char* what, std::vector<double> seconds) {
  const Timing t = summarise(std::move(seconds));
  std::printf("%s: %.3f ms (median %.3f)\n", what, t.best * 1e3, t.median * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s RUNLOG [REPETITIONS]\n", argv[0]);
    return 2;
  }
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
  LoadedContest loaded =
      loadRunlogFile(argv[1], MemoryBudget(std::numeric_limits<uint64_t>::max()));
  Contest& contest = loaded.contest;
  const uint32_t accepted = verdictNamed(contest, "OK");
  const uint32_t rejected = verdictNamed(contest, "WA");
  std::printf("contest: %zu teams, %d problems, %zu runs\n", contest.teams.size(),
              contest.problemCount, contest.runs.size());

  std::vector<double> made;
  StandingsEngine* engine = nullptr;
  made.push_back(secondsOf([&] { engine = new StandingsEngine(contest, rulesFor(contest)); }));
  print("engine made (runs indexed by team)", made);
  engine->loaded();
  auto end = [&] { return static_cast<int32_t>(contest.runs.size()); };
  print("first board at the end (first solves indexed)", {secondsOf([&] { engine->at(end()); })});

  CountingSink sink;
  ScreenStream out(sink);
  std::vector<double> appended, judged, rejudged, drawn, steps, jumps;
  for (int i = 0; i < repetitions; ++i) {
    // A submission arrives, rejected for now, from the team of a run near the end.
    Run run = contest.runs[contest.runs.size() - 1 - static_cast<size_t>(i) % 1000];
    run.time = contest.runs.back().time;
    run.verdict = rejected;
    appended.push_back(secondsOf([&] {
      contest.runs.push_back(run);
      engine->runsAdded();
      engine->at(end());
    }));
    // Its verdict changes: accepted.
    const auto last = static_cast<uint32_t>(contest.runs.size() - 1);
    judged.push_back(secondsOf([&] {
      contest.runs[last].verdict = accepted;
      engine->runChanged(last);
      engine->at(end());
    }));
    drawn.push_back(secondsOf([&] { drawStandings(contest, engine->standings(), out); }));
    // A run in the middle of the contest is judged again.
    const size_t middle = contest.runs.size() / 2 + static_cast<size_t>(i);
    Run& again = contest.runs[middle];
    rejudged.push_back(secondsOf([&] {
      again.verdict = again.verdict == accepted ? rejected : accepted;
      engine->runChanged(static_cast<uint32_t>(middle));
      engine->at(end());
    }));
    steps.push_back(secondsOf([&] { engine->at(end() - 1); }));
    steps.push_back(secondsOf([&] { engine->at(end()); }));
    jumps.push_back(secondsOf([&] { engine->at(0); }));
    jumps.push_back(secondsOf([&] { engine->at(end()); }));
  }
  print("a run appended at the end, re-scored, board made", appended);
  print("its verdict changed, re-scored, board made", judged);
  print("a rejudgement in the middle, re-scored, board made", rejudged);
  print("the screen drawn from that board", drawn);
  print("a step by one run", steps);
  print("a jump over every run (all teams replayed)", jumps);
  delete engine;
  return 0;
}
