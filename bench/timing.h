// What the timing programs share: a timing as its best and median, the time a piece of work
// takes, and a screen that only counts its bytes.
#ifndef STANDINGS_BENCH_TIMING_H_
#define STANDINGS_BENCH_TIMING_H_

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/screen_sink.h"

// In the unit of the times summarised.
struct Timing {
  double best = 0;
  double median = 0;
};

inline Timing summarise(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return Timing{times.front(), times[times.size() / 2]};
}

inline double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Standard output redirected to a pipe or file: no colours, no clearing, nothing masked.
// The bytes are only counted, so that the figures are the program's and not a disk's.
class CountingSink : public ScreenSink {
 public:
  void write(std::string_view text) override { bytes_ += text.size(); }
  void setColour(Colour, std::string&) override {}
  bool showsColours() const override { return false; }
  void clear(std::string&) override {}
  uint64_t bytes() const { return bytes_; }

 private:
  uint64_t bytes_ = 0;
};

#endif  // STANDINGS_BENCH_TIMING_H_
