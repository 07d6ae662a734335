// Feeds arbitrary bytes to the event feed reader: the line splitting across blocks, the
// JSON parsing on two threads, the objects the events leave and the contest made of them.
// The sanitizers catch memory and integer faults; the checks below catch contests that
// should be impossible.
//
// The first byte picks the block size: for one input in eight a small one, which crosses
// block boundaries at every position and brings in the second thread (whose start costs a
// sanitizer build far more than the rest of a small input). The whole input, first byte
// included, is the feed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "input/feed_loader.h"

namespace {

// Not assert(): the checks must hold in every build type.
void check(bool condition, int line = __builtin_LINE()) {
  if (condition) return;
  std::fprintf(stderr, "feed_fuzzer.cpp:%d: check failed\n", line);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t blockBytes = data[0] < 32 ? 1 + data[0] : kFeedBlockBytes;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const LoadedContest loaded = loadFeedText(bytes, MemoryBudget(256 << 20), "feed", blockBytes);
    const Contest& contest = loaded.contest;
    check(contest.problemCount > 0);
    check(contest.problemLabels.size() == static_cast<std::size_t>(contest.problemCount));
    int32_t previous = INT32_MIN;
    for (const auto& run : contest.runs) {
      check(run.verdict < contest.verdicts.size());
      check(run.time >= previous);
      check(run.problem >= -1 && run.problem < contest.problemCount);
      previous = run.time;
    }
  } catch (const LoadError& error) {
    check(error.exitStatus() == 2);
  } catch (const MemoryBudgetExceeded&) {
  }
  return 0;
}
