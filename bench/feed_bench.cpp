// Times loading an event feed against `wc -l` over the same file, and reports the peak
// memory of a process that loads it.
//
//   feed_bench FEED [REPETITIONS [STANDINGS_BINARY]]   the figures, one a line
//   feed_bench --once FEED                             loads FEED once and exits
//
// The whole process (a child that loads the feed and exits), the program's `--at end` on the
// feed (load, the standings at the end, the screen to /dev/null) and `wc -l` take turns, so
// that all see a warm page cache; each figure is the best of REPETITIONS, the median in
// brackets. Linux only: the children are started with posix_spawn.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.h"
#include "input/feed_loader.h"
#include "timing.h"

namespace {

LoadedContest load(const std::string& path) {
  return loadFeed(path, MemoryBudget(MemoryBudget::defaultLimit()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--once") {
    const LoadedContest loaded = load(argv[2]);
    std::printf("%zu runs\n", loaded.contest.runs.size());
    // Left to the OS, as the program leaves its contest.
    std::_Exit(loaded.contest.runs.empty() ? 1 : 0);
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: feed_bench FEED [REPETITIONS] | feed_bench --once FEED\n");
    return 2;
  }
  const std::string feed = argv[1];
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const std::string self = argv[0];
  const std::string standings = argc > 3 ? argv[3] : "";

  std::size_t runs = 0;
  {
    const LoadedContest loaded = load(feed);
    runs = loaded.contest.runs.size();
    for (const std::string& warning : loaded.report.warnings) {
      std::printf("warning: %s\n", warning.c_str());
    }
    std::printf("feed: %zu teams, %d problems, %zu runs\n", loaded.contest.teams.size(),
                loaded.contest.problemCount, runs);
  }

  std::vector<double> wc, whole, inProcess, wcCpu, wholeCpu, atEnd, atEndCpu, atEndUsed;
  long peakKib = 0;
  long atEndPeakKib = 0;
  for (int i = 0; i < repetitions; ++i) {
    wc.push_back(secondsOf([&] { wcCpu.push_back(runChild({"wc", "-l", feed}).cpuSeconds); }));
    if (!standings.empty()) {
      atEnd.push_back(secondsOf([&] {
        const ChildResult result = runChild({standings, "--at", "end", feed});
        if (!result.ok) std::fprintf(stderr, "feed_bench: the program failed\n");
        atEndPeakKib = std::max(atEndPeakKib, result.maxRssKib);
        atEndCpu.push_back(result.cpuSeconds);
      }));
      atEndUsed.push_back(atEndCpu.back() / atEnd.back());
    }
    whole.push_back(secondsOf([&] {
      const ChildResult result = runChild({self, "--once", feed});
      if (!result.ok) std::fprintf(stderr, "feed_bench: the child failed\n");
      peakKib = std::max(peakKib, result.maxRssKib);
      wholeCpu.push_back(result.cpuSeconds);
    }));
    inProcess.push_back(secondsOf([&] { load(feed); }));
  }
  const Timing w = summarise(wc);
  const Timing p = summarise(whole);
  const Timing l = summarise(inProcess);
  std::error_code error;
  const double bytes = static_cast<double>(std::filesystem::file_size(feed, error));
  std::printf("wc -l: %.0f ms (%.0f), %.1f GB/s\n", w.best * 1e3, w.median * 1e3,
              bytes / 1e9 / w.best);
  std::printf("whole process (load, exit): %.0f ms (%.0f) = %.1f x wc -l (%.1f)\n", p.best * 1e3,
              p.median * 1e3, p.best / w.best, p.median / w.median);
  const Timing wcc = summarise(wcCpu);
  const Timing pc = summarise(wholeCpu);
  std::printf("processor time, both threads: %.0f ms (%.0f); wc -l %.0f ms (%.0f)\n", pc.best * 1e3,
              pc.median * 1e3, wcc.best * 1e3, wcc.median * 1e3);
  if (!atEnd.empty()) {
    const Timing a = summarise(atEnd);
    const Timing ac = summarise(atEndCpu);
    std::printf("standings --at end (whole process): %.0f ms (%.0f) = %.2f x wc -l (%.2f); "
                "processor time %.0f ms (%.0f), processors used %.2f (median); peak memory "
                "%.1f MB (target <= 6 x)\n",
                a.best * 1e3, a.median * 1e3, a.best / w.best, a.median / w.median, ac.best * 1e3,
                ac.median * 1e3, summarise(atEndUsed).median, atEndPeakKib / 1024.0);
  }
  std::printf("loadFeed in this process: %.0f ms (%.0f) = %.1f x wc -l\n", l.best * 1e3,
              l.median * 1e3, l.best / w.best);
  std::printf("peak memory of the process: %.1f MB = %.0f bytes per submission\n", peakKib / 1024.0,
              peakKib * 1024.0 / static_cast<double>(runs == 0 ? 1 : runs));
  return 0;
}
