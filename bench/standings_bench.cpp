// Times the program's hot paths at contest scale and prints one figure per line: loading the
// large run log against `wc -l` over the same file, one full replay step (recompute with all
// runs applied, then the whole screen drawn to a pipe-like sink) against the load, the
// recomputation per applied run, and the peak memory of the real program on the large log.
//
//   standings_bench STANDINGS_BINARY LARGE_DIR SMALL_DIR [REPETITIONS]
//
// Each directory holds a runlog.txt. Every figure is the best of REPETITIONS timings (the
// median follows in brackets); `wc -l` and the load take turns, so both see a warm page cache.
// Linux only: the child processes are started with fork and exec.
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_sink.h"
#include "console/screen_stream.h"
#include "console/standings_screen.h"
#include "input/runlog_loader.h"
#include "standings/ranking.h"
#include "standings/standings_computation.h"

namespace {

// Standard output redirected to a pipe or file: no colours, no clearing, nothing masked.
// The bytes are only counted, so that the figures are the program's and not a disk's.
class CountingSink : public ScreenSink {
 public:
  void write(std::string_view text) override { bytes_ += text.size(); }
  void setColour(Colour, std::string&) override {}
  void clear(std::string&) override {}
  uint64_t bytes() const { return bytes_; }

 private:
  uint64_t bytes_ = 0;
};

struct Timing {
  double best = 0;    // seconds
  double median = 0;  // seconds
};

Timing summarise(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return Timing{seconds.front(), seconds[seconds.size() / 2]};
}

double secondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct ChildResult {
  bool ok = false;
  long maxRssKib = 0;  // the child's peak resident set
};

// Runs `argv` in `directory` with standard input and output on /dev/null and waits for it.
ChildResult runChild(const std::vector<std::string>& argv, const std::string& directory) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0) _exit(127);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return {};
  return ChildResult{WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss};
}

std::unique_ptr<ContestState> loadContest(const std::string& path) {
  auto state = std::make_unique<ContestState>(RunlogStream::openFile(path.c_str()));
  loadRunlog(*state);
  return state;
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
  size_t runs = 0;
  size_t teams = 0;
  uint64_t screenBytes = 0;
};

// Loads `path` `repetitions` times, then times full steps on the last contest loaded. The
// first step is left out: it meets the teams in name order, every later one in ranking order,
// as a held arrow key does.
StepFigures measureContest(const std::string& path, int repetitions) {
  StepFigures figures;
  std::vector<double> loads;
  std::unique_ptr<ContestState> state;
  for (int i = 0; i < repetitions; ++i) {
    state.reset();
    loads.push_back(secondsOf([&] { state = loadContest(path); }));
  }
  figures.load = summarise(loads);
  figures.runs = state->runs.size();
  figures.teams = state->teams.size();

  const auto all = static_cast<int32_t>(state->runs.size());
  CountingSink sink;
  ScreenStream out(sink);
  recomputeStandings(*state, all);
  drawStandings(*state, out);
  std::vector<double> steps, recomputes, sorts, draws;
  for (int i = 0; i < repetitions; ++i) {
    uint64_t before = sink.bytes();
    steps.push_back(secondsOf([&] {
      recomputeStandings(*state, all);
      drawStandings(*state, out);
    }));
    figures.screenBytes = sink.bytes() - before;
    recomputes.push_back(secondsOf([&] { recomputeStandings(*state, all); }));
    sorts.push_back(secondsOf([&] { sortTeams(*state); }));
    // Sorting sorted teams again is what drawStandings starts with, so this is the drawing
    // with that cheap pass included.
    draws.push_back(secondsOf([&] { drawStandings(*state, out); }));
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
    std::fprintf(stderr, "usage: %s STANDINGS_BINARY LARGE_DIR SMALL_DIR [REPETITIONS]\n",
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
  const std::string largeLog = largeDir + "/runlog.txt";
  const std::string smallLog = smallDir + "/runlog.txt";

  // 1. Load against wc -l, taking turns.
  std::vector<double> wcTimes, loadTimes;
  for (int i = 0; i < repetitions; ++i) {
    wcTimes.push_back(secondsOf([&] { runChild({"wc", "-l", largeLog}, ""); }));
    loadTimes.push_back(secondsOf([&] { loadContest(largeLog); }));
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

  // 4. Peak memory of the real program: standard input is not a terminal and ends at once.
  ChildResult child = runChild({standings}, largeDir);
  if (!child.ok) {
    std::printf("memory: the program did not run to a clean end\n");
    return 1;
  }
  std::printf("memory: peak %ld KiB for the large log = %s bytes per run (target < 120)\n",
              child.maxRssKib,
              fixed(static_cast<double>(child.maxRssKib) * 1024 / static_cast<double>(large.runs), 1)
                  .c_str());
  return 0;
}
