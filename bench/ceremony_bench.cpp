// Times the awards ceremony at contest scale, in the process, and prints one figure a line:
// the frozen board (the reveal made from the loaded contest), one step with its whole screen
// drawn to a pipe-like sink and its parts, End (every result out) and Home back, each against
// the load of the same run log.
//
//   ceremony_bench CONTEST_DIR FREEZE_SECONDS [REPETITIONS]
//
// Every figure is the best of its timings (steps: five times as many), the median after it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "input/runlog_loader.h"
#include "standings/reveal.h"
#include "standings/rules.h"
#include "view/ceremony_lines.h"
#include "text/screen_sink.h"
#include "view/screen_stream.h"
#include "view/standings_screen.h"
#include "timing.h"

namespace {

double msOf(const std::function<void()>& work) { return 1e3 * secondsOf(work); }

std::string shown(const Timing& t) {
  char text[96];
  std::snprintf(text, sizeof text, "%.2f ms (median %.2f)", t.best, t.median);
  return text;
}

// The whole screen of the board as it stands, as a pipe gets it.
void drawScreen(const Contest& contest, Reveal& reveal, ScreenStream& out) {
  const Standings& standings = reveal.standings();
  const std::array<SummaryLine, 2> lines = ceremonyLines(contest, reveal, standings);
  ScreenLayout layout;
  layout.summaryLines = lines.data();
  drawStandings(contest, standings, out, layout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s CONTEST_DIR FREEZE_SECONDS [REPETITIONS]\n", argv[0]);
    return 2;
  }
  const std::string log = std::string(argv[1]) + "/runlog.txt";
  const int32_t freeze = std::atoi(argv[2]);
  const int repetitions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;

  std::vector<double> loads;
  std::unique_ptr<LoadedContest> loaded;
  for (int i = 0; i < repetitions; ++i) {
    loaded.reset();
    loads.push_back(msOf([&] {
      loaded = std::make_unique<LoadedContest>(
          loadRunlogFile(log, MemoryBudget(std::numeric_limits<uint64_t>::max())));
    }));
  }
  const Timing load = summarise(loads);
  const Contest& contest = loaded->contest;
  const Rules rules = rulesFor(contest);

  std::vector<double> frozen;
  std::unique_ptr<Reveal> reveal;
  for (int i = 0; i < repetitions; ++i) {
    reveal.reset();
    frozen.push_back(msOf([&] {
      reveal = std::make_unique<Reveal>(contest, rules, freeze, Medals{});
      reveal->standings();
    }));
  }
  std::printf("load: %s\n", shown(load).c_str());
  std::printf("frozen board: %s = %.0f%% of the load; %zu results to reveal, %zu runs hidden\n",
              shown(summarise(frozen)).c_str(), 100 * summarise(frozen).best / load.best,
              reveal->stepCount(), reveal->hiddenRuns());

  // Steps from the frozen board on, as a held key takes them: each with its whole screen,
  // and its parts apart.
  CountingSink sink;
  ScreenStream out(sink);
  std::vector<double> steps, moves, boards, draws;
  for (int i = 0; i < 5 * repetitions && !reveal->atEnd(); ++i) {
    steps.push_back(msOf([&] {
      reveal->forward();
      drawScreen(contest, *reveal, out);
    }));
    moves.push_back(msOf([&] {
      reveal->back();
      reveal->forward();
    }));
    reveal->back();
    reveal->forward();
    boards.push_back(msOf([&] {
      reveal->back();
      reveal->forward();
      reveal->standings();
    }));
    draws.push_back(msOf([&] { drawScreen(contest, *reveal, out); }));
  }
  const Timing step = summarise(steps);
  std::printf(
      "step with its screen: %s = %.1f%% of the load; the step and its undo %s, with the "
      "board's rows %s, the screen alone %s\n",
      shown(step).c_str(), 100 * step.best / load.best, shown(summarise(moves)).c_str(),
      shown(summarise(boards)).c_str(), shown(summarise(draws)).c_str());

  std::vector<double> ends, homes;
  for (int i = 0; i < repetitions; ++i) {
    reveal->toStart();
    ends.push_back(msOf([&] {
      reveal->toEnd();
      drawScreen(contest, *reveal, out);
    }));
    homes.push_back(msOf([&] {
      reveal->toStart();
      drawScreen(contest, *reveal, out);
    }));
  }
  std::printf("End with its screen: %s = %.0f%% of the load; Home back: %s\n",
              shown(summarise(ends)).c_str(), 100 * summarise(ends).best / load.best,
              shown(summarise(homes)).c_str());

  // Who can still finish where, at the frozen board: every team with a result to come.
  reveal->toStart();
  std::vector<double> ranges;
  size_t open = 0;
  for (int i = 0; i < repetitions; ++i) {
    ranges.push_back(msOf([&] {
      const std::vector<RankRange> possible = reveal->possibleRanks();
      open = static_cast<size_t>(std::count_if(possible.begin(), possible.end(),
                                               [](const RankRange& r) { return r.best != r.worst; }));
    }));
  }
  std::printf("possible ranks at the frozen board (%zu teams, %zu of them not settled): %s\n",
              contest.teams.size(), open, shown(summarise(ranges)).c_str());
  return 0;
}
