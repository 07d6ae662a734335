// Times the program's hot paths at contest scale and prints one figure per line: loading the
// large run log against `wc -l` over the same file, one full replay step (the standings with all
// runs applied, then the whole screen drawn to a pipe-like sink) against the load, the
// recomputation per applied run; then the real program as a user starts it: the whole
// process against `wc -l`, its peak memory, and a step with its screen to a pipe.
//
//   standings_bench STANDINGS_BINARY LARGE_DIR SMALL_DIR [REPETITIONS]
//
// Each directory holds a runlog.txt. Every figure is the best of REPETITIONS timings, of five
// times as many for the parts of a step (the median follows in brackets); `wc -l` and the load take
// turns, so both see a warm page cache. Linux only: the child processes are started with fork and
// exec.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "input/runlog_loader.h"
#include "standings/ranking.h"
#include "standings/rules.h"
#include "standings/standings_engine.h"
#include "text/screen_sink.h"
#include "view/screen_stream.h"
#include "view/standings_screen.h"
#include "timing.h"

namespace {

std::unique_ptr<LoadedContest> loadContest(const std::string& path) {
  return std::make_unique<LoadedContest>(
      loadRunlogFile(path, MemoryBudget(std::numeric_limits<uint64_t>::max())));
}

double fileMegabytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::fseek(file, 0, SEEK_END);
  long size = std::ftell(file);
  std::fclose(file);
  return static_cast<double>(size) / 1e6;
}

struct StepFigures {
  Timing load, step, recompute, sort, draw;
  double firstStep = 0;  // seconds; builds the table of runs by user
  size_t runs = 0;
  size_t teams = 0;
  uint64_t screenBytes = 0;
};

// Loads `path` `repetitions` times, then times full steps (five times as many) on the last
// contest loaded. The first step is left out: it meets the teams in the order of the file,
// every later one in ranking order, as a held arrow key does.
StepFigures measureContest(const std::string& path, int repetitions) {
  StepFigures figures;
  std::vector<double> loads;
  std::unique_ptr<LoadedContest> loaded;
  for (int i = 0; i < repetitions; ++i) {
    loaded.reset();
    loads.push_back(secondsOf([&] { loaded = loadContest(path); }));
  }
  figures.load = summarise(loads);
  const Contest& contest = loaded->contest;
  figures.runs = contest.runs.size();
  figures.teams = contest.teams.size();

  StandingsEngine engine(contest, rulesFor(contest));
  const auto all = static_cast<int32_t>(contest.runs.size());
  CountingSink sink;
  ScreenStream out(sink);
  figures.firstStep = secondsOf([&] { drawStandings(contest, engine.at(all), out); });
  // A step takes milliseconds, where other work on a shared machine comes in bursts of tens
  // of them: steps are timed five times as often as loads, so that the best of them is as
  // likely to be undisturbed as the best load.
  std::vector<double> steps, recomputes, sorts, draws;
  for (int i = 0; i < 5 * repetitions; ++i) {
    uint64_t before = sink.bytes();
    steps.push_back(secondsOf([&] { drawStandings(contest, engine.at(all), out); }));
    figures.screenBytes = sink.bytes() - before;
    recomputes.push_back(secondsOf([&] { engine.at(all); }));
    // Sorting sorted teams again is what the engine ends every step with: the recomputation
    // includes this cheap pass.
    const Standings& standings = engine.standings();
    TeamOrder order;
    BulkVector<TeamTotals> totals(contest.teams.size());
    for (const StandingsRow& row : standings.rows) {
      order.push_back(row.team);
      totals[row.team] = TeamTotals{row.solvedCount, row.penalty, row.lastAccept};
    }
    sorts.push_back(secondsOf([&] { sortTeams(order, contest.teams, totals, engine.rules()); }));
    draws.push_back(secondsOf([&] { drawStandings(contest, standings, out); }));
  }
  figures.step = summarise(steps);
  figures.recompute = summarise(recomputes);
  figures.sort = summarise(sorts);
  figures.draw = summarise(draws);
  return figures;
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string timing(const Timing& t, double scale, int decimals) {
  return fixed(t.best * scale, decimals) + " (median " + fixed(t.median * scale, decimals) + ")";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s STANDINGS_BINARY LARGE_DIR SMALL_DIR [REPETITIONS [SHORT_LINES_DIR]]\n",
                 argv[0]);
    return 2;
  }
  // The program is started in the contest's directory, so a relative path would miss it.
  char* absolute = realpath(argv[1], nullptr);
  const std::string standings = absolute != nullptr ? absolute : argv[1];
  std::free(absolute);
  const std::string largeDir = argv[2];
  const std::string smallDir = argv[3];
  const int repetitions = argc > 4 ? std::max(1, std::atoi(argv[4])) : 7;
  // The large contest with shorter run lines: fewer bytes for wc -l to count, as many runs
  // for the program to take apart.
  const std::string shortDir = argc > 5 ? argv[5] : "";
  const std::string largeLog = largeDir + "/runlog.txt";
  const std::string smallLog = smallDir + "/runlog.txt";

  // 1. Load against wc -l, taking turns.
  std::vector<double> wcTimes, loadTimes;
  for (int i = 0; i < repetitions; ++i) {
    wcTimes.push_back(secondsOf([&] { runChild({"wc", "-l", largeLog}, ""); }));
    std::unique_ptr<LoadedContest> loaded;  // freed after the timing: the program never frees it
    loadTimes.push_back(secondsOf([&] { loaded = loadContest(largeLog); }));
  }
  Timing wc = summarise(wcTimes);
  Timing load = summarise(loadTimes);
  std::printf("load: %s s for the large log (%s MB); wc -l %s s; ratio %s (target <= 3)\n",
              timing(load, 1, 3).c_str(), fixed(fileMegabytes(largeLog), 1).c_str(),
              timing(wc, 1, 3).c_str(), fixed(load.best / wc.best, 1).c_str());

  // 2. and 3. Steps on both contests.
  StepFigures large = measureContest(largeLog, repetitions);
  StepFigures small = measureContest(smallLog, repetitions);
  for (const auto& [label, f] : {std::pair<const char*, const StepFigures&>{"large", large},
                                 std::pair<const char*, const StepFigures&>{"small", small}}) {
    std::printf(
        "step (%s, %zu teams, %zu runs): %s ms = %s%% of its load %s ms (target < 10%%); "
        "recompute %s ms, sort of sorted teams %s ms, draw %s ms, %llu screen bytes\n",
        label, f.teams, f.runs, timing(f.step, 1e3, 3).c_str(),
        fixed(100 * f.step.best / f.load.best, 2).c_str(), fixed(f.load.best * 1e3, 3).c_str(),
        fixed(f.recompute.best * 1e3, 3).c_str(), fixed(f.sort.best * 1e3, 3).c_str(),
        fixed(f.draw.best * 1e3, 3).c_str(), static_cast<unsigned long long>(f.screenBytes));
  }
  std::printf("recompute: %s ns per applied run (large)\n",
              timing(large.recompute, 1e9 / static_cast<double>(large.runs), 2).c_str());

  std::printf("first step (large): %s ms, building the table of runs by user once\n",
              fixed(large.firstStep * 1e3, 3).c_str());

  // 4. The real program, as a user starts it. The whole process (load, first screen, exit)
  // with no keys and the screen to /dev/null, taking turns with wc -l; the peak memory as
  // /usr/bin/time reports it (this process's own size would count in a child forked from
  // it); and steps with keys from a file and the screens to a pipe that `cat` drains, as
  // (time with kSteps steps - time with none) / kSteps.
  char keysDir[] = "/tmp/standings-bench-XXXXXX";
  if (mkdtemp(keysDir) == nullptr) return 1;
  const std::string noKeys = std::string(keysDir) + "/none";
  const std::string stepKeys = std::string(keysDir) + "/steps";
  const std::string peakFile = std::string(keysDir) + "/peak";
  constexpr int kSteps = 20;
  std::fclose(std::fopen(noKeys.c_str(), "wb"));
  std::FILE* keys = std::fopen(stepKeys.c_str(), "wb");
  for (int i = 0; i < kSteps; ++i) std::fputc('M', keys);
  std::fclose(keys);

  bool clean = true;
  // The best time of the whole process on the log in `dir`.
  const auto wholeProcessOf = [&](const std::string& dir, const char* label) {
    const std::string log = dir + "/runlog.txt";
    std::vector<double> wcWhole, whole, used;
    for (int i = 0; i < repetitions; ++i) {
      wcWhole.push_back(secondsOf([&] { runChild({"wc", "-l", log}, ""); }));
      ChildResult child;
      whole.push_back(secondsOf([&] { child = runChild({standings}, dir, noKeys); }));
      clean = child.ok && clean;
      used.push_back(child.cpuSeconds / whole.back());
    }
    const Timing wcOnce = summarise(wcWhole);
    const Timing wholeProcess = summarise(whole);
    // Processor time (user and system, every thread) over the wall-clock time of each run.
    const Timing processors = summarise(used);
    std::printf(
        "whole process (%s, %s MB): standings < /dev/null > /dev/null %s ms; wc -l %s ms "
        "(%s GB/s); ratio %s (median %s; target <= 3)\n",
        label, fixed(fileMegabytes(log), 1).c_str(), timing(wholeProcess, 1e3, 1).c_str(),
        timing(wcOnce, 1e3, 1).c_str(), fixed(fileMegabytes(log) / 1e3 / wcOnce.best, 1).c_str(),
        fixed(wholeProcess.best / wcOnce.best, 2).c_str(),
        fixed(wholeProcess.median / wcOnce.median, 2).c_str());
    std::printf("  processors used (user + system over real, median): %s\n",
                fixed(processors.median, 2).c_str());
    return wholeProcess.best;
  };
  const double wholeProcess = wholeProcessOf(largeDir, "large");
  if (!shortDir.empty()) wholeProcessOf(shortDir, "large, short lines");

  auto peakOf = [&](const std::string& input) {
    long peakKib = -1;
    const ChildResult child =
        runChild({"/usr/bin/time", "-f", "%M", "-o", peakFile, standings}, largeDir, input);
    std::FILE* peak = std::fopen(peakFile.c_str(), "r");
    if (!child.ok || peak == nullptr || std::fscanf(peak, "%ld", &peakKib) != 1) peakKib = -1;
    if (peak != nullptr) std::fclose(peak);
    return peakKib;
  };
  const long peakLoaded = peakOf(noKeys);
  const long peakStepped = peakOf(stepKeys);

  // Through a shell, so that the screens go to a real pipe; the shell and cat cost the same
  // with and without steps, and drop out of the difference.
  const std::string pipeCommand = "exec \"$0\" <\"$1\" | cat >/dev/null";
  std::vector<double> withoutSteps, withSteps;
  for (int i = 0; i < repetitions; ++i) {
    withoutSteps.push_back(secondsOf([&] {
      clean = runChild({"/bin/sh", "-c", pipeCommand, standings, noKeys}, largeDir).ok && clean;
    }));
    withSteps.push_back(secondsOf([&] {
      clean = runChild({"/bin/sh", "-c", pipeCommand, standings, stepKeys}, largeDir).ok && clean;
    }));
  }
  std::remove(noKeys.c_str());
  std::remove(stepKeys.c_str());
  std::remove(peakFile.c_str());
  std::remove(keysDir);
  if (!clean || peakLoaded < 0 || peakStepped < 0) {
    std::printf("the program did not run to a clean end (or /usr/bin/time is missing)\n");
    return 1;
  }
  const double runs = static_cast<double>(large.runs);
  std::printf(
      "memory: peak %ld KiB for the large log = %s bytes per run (target < 120); after %d steps "
      "%ld KiB = %s bytes per run\n",
      peakLoaded, fixed(static_cast<double>(peakLoaded) * 1024 / runs, 1).c_str(), kSteps,
      peakStepped, fixed(static_cast<double>(peakStepped) * 1024 / runs, 1).c_str());
  const double stepSeconds = (summarise(withSteps).best - summarise(withoutSteps).best) / kSteps;
  std::printf(
      "program on a pipe (large): %s ms per step over its first %d steps = %s%% of the whole "
      "process (target <= 10%%)\n",
      fixed(stepSeconds * 1e3, 1).c_str(), kSteps,
      fixed(100 * stepSeconds / wholeProcess, 1).c_str());
  return 0;
}
