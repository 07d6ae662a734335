// Times reading an event feed from a contest server on 127.0.0.1 (the contest server source,
// stream=false) against reading the same feed from its file, each as the program loads it
// (the feed reader, its tables, the contest made of them) and as bytes alone, with `wc -l`
// over the file beside them:
//
//   live_bench FEED URL [REPETITIONS]
//
// URL serves FEED (bench/live.sh starts tests/live/contest_server.py for it). The ways take
// turns, so that each sees the same machine; each figure is the best of REPETITIONS, the
// median in brackets. Linux only (wc -l is started with posix_spawn).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>

#include "child_process.h"
#include "input/contest_server_source.h"
#include "input/feed_contest.h"
#include "input/feed_reader.h"
#include "input/feed_tables.h"
#include "input/memory_budget.h"
#include "support/byte_source.h"
#include "timing.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The feed loaded from `source` as the feed loader loads a file, with the same size hint.
std::size_t load(ByteSource& source, uint64_t bytes) {
  MemoryBudget budget(MemoryBudget::defaultLimit());
  FeedTables tables(budget);
  tables.expect(bytes);
  const FeedReadSummary summary =
      readFeed(std::string_view(), source, budget,
               [&tables](const FeedBatch& batch) { tables.apply(batch); });
  return makeFeedContest(tables, summary, "bench", budget).contest.runs.size();
}

// The bytes of `source`, read and dropped.
uint64_t drain(ByteSource& source) {
  static std::vector<char> buffer(std::size_t{1} << 20);
  uint64_t total = 0;
  while (const std::size_t got = source.read(buffer.data(), buffer.size())) total += got;
  return total;
}

std::unique_ptr<LiveSource> server(const std::string& url) {
  ContestServer contest;
  contest.address = url;
  contest.follow = false;
  return openContestServer(contest, LiveOptions());
}

// User and system time of this process, every thread, in seconds.
double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

template <class Work>
double timed(std::vector<double>& times, Work work, std::vector<double>* processor = nullptr) {
  const double before = processorSeconds();
  const double seconds = secondsOf(work);
  times.push_back(seconds);
  if (processor != nullptr) processor->push_back(processorSeconds() - before);
  return seconds;
}

void report(const char* what, const std::vector<double>& times, const Timing& base, const char* of) {
  const Timing t = summarise(times);
  std::printf("%s: %.0f ms (%.0f) = %.2f x %s (%.2f)\n", what, t.best * 1e3, t.median * 1e3,
              t.best / base.best, of, t.median / base.median);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: live_bench FEED URL [REPETITIONS]\n");
    return 2;
  }
  const std::string feed = argv[1];
  const std::string url = argv[2];
  const int repetitions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
  const uint64_t size = std::filesystem::file_size(feed);

  std::vector<double> wc, fileLoad, httpLoad, fileBytes, httpBytes;
  std::vector<double> fileLoadCpu, httpLoadCpu, httpBytesCpu;
  std::size_t runs[2] = {0, 0};
  uint64_t bytes[2] = {0, 0};
  for (int i = 0; i < repetitions; ++i) {
    timed(wc, [&] { runChild({"wc", "-l", feed}); });
    timed(fileLoad, [&] {
      std::unique_ptr<std::FILE, FileCloser> file(std::fopen(feed.c_str(), "rb"));
      FileByteSource source(file.get(), size);
      runs[0] = load(source, size);
    }, &fileLoadCpu);
    timed(httpLoad, [&] {
      std::unique_ptr<LiveSource> source = server(url);
      runs[1] = load(*source, size);
    }, &httpLoadCpu);
    timed(fileBytes, [&] {
      std::unique_ptr<std::FILE, FileCloser> file(std::fopen(feed.c_str(), "rb"));
      FileByteSource source(file.get(), size);
      bytes[0] = drain(source);
    });
    timed(httpBytes, [&] {
      std::unique_ptr<LiveSource> source = server(url);
      bytes[1] = drain(*source);
    }, &httpBytesCpu);
  }
  if (runs[0] != runs[1] || bytes[0] != bytes[1] || bytes[0] != size) {
    std::fprintf(stderr, "live_bench: the two ways read differently: %zu and %zu runs, %llu and %llu bytes\n",
                 runs[0], runs[1], static_cast<unsigned long long>(bytes[0]),
                 static_cast<unsigned long long>(bytes[1]));
    return 1;
  }
  const Timing w = summarise(wc);
  std::printf("feed: %llu bytes, %zu runs\n", static_cast<unsigned long long>(size), runs[0]);
  std::printf("wc -l: %.0f ms (%.0f) = %.0f MB/s\n", w.best * 1e3, w.median * 1e3, size / w.best / 1e6);
  report("load from the file", fileLoad, w, "wc -l");
  report("load over HTTP", httpLoad, summarise(fileLoad), "from the file");
  report("bytes from the file", fileBytes, w, "wc -l");
  report("bytes over HTTP", httpBytes, summarise(fileBytes), "from the file");
  const Timing fc = summarise(fileLoadCpu);
  const Timing hc = summarise(httpLoadCpu);
  const Timing bc = summarise(httpBytesCpu);
  std::printf("processor time, this process: load from the file %.0f ms (%.0f), load over HTTP "
              "%.0f ms (%.0f), bytes over HTTP %.0f ms (%.0f)\n",
              fc.best * 1e3, fc.median * 1e3, hc.best * 1e3, hc.median * 1e3, bc.best * 1e3,
              bc.median * 1e3);
  return 0;
}
