// What a loader gives back: the contest, and a report of how the reading went. Every loader
// (one per input format) has the same shape: (source, memory budget) -> LoadedContest, or a
// LoadError that says why there is no contest at all.
#ifndef STANDINGS_INPUT_LOAD_RESULT_H_
#define STANDINGS_INPUT_LOAD_RESULT_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "contest/contest.h"

struct LoadReport {
  bool complete = true;   // the source was read to its proper end
  uint64_t stopLine = 0;  // when not: the line where reading stopped, counted from 1
  // Each one line, for "standings: warning: PATH: " to go before it: what was read only in
  // part or left out.
  std::vector<std::string> warnings;
};

struct LoadedContest {
  Contest contest;
  LoadReport report;
};

// Why a source gives no contest. `what()` is the whole message after "standings: ", e.g.
// "cannot read 'x': No such file or directory"; `exitStatus()` is the program's status for it.
class LoadError : public std::runtime_error {
 public:
  LoadError(const std::string& message, int exitStatus)
      : std::runtime_error(message), exitStatus_(exitStatus) {}
  int exitStatus() const { return exitStatus_; }

 private:
  int exitStatus_;
};

#endif  // STANDINGS_INPUT_LOAD_RESULT_H_
