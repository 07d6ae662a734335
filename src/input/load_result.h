// What a loader gives back: the contest, and a report of how the reading went. Every loader
// (one per input format) has the same shape: (source, memory budget) -> LoadedContest, or a
// LoadError that says why there is no contest at all.
#ifndef STANDINGS_INPUT_LOAD_RESULT_H_
#define STANDINGS_INPUT_LOAD_RESULT_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "contest/contest.h"

struct LoadReport {
  bool complete = true;   // the source was read to its proper end
  uint64_t stopLine = 0;  // when not: the line where reading stopped, counted from 1
  // Where reading stopped when it did before the runs, e.g. "teams list"; empty otherwise.
  std::string stoppedBeforeRuns;
  // Each one line, for "standings: warning: PATH: " to go before it: what was read only in
  // part or left out.
  std::vector<std::string> warnings;
};

struct LoadedContest {
  Contest contest;
  LoadReport report;
  // What the memory budget counted: the contest and the tables the standings derive from it
  // (on the generous side), for what is made of the contest afterwards to be counted with it.
  uint64_t memoryTaken = 0;
};

// Why a source gives no contest: it cannot be read at all (`cannot read 'PATH': REASON`, status
// 2), or what it holds is not a contest (`PATH: REASON`, with the status given). The path is
// kept apart, for the message to show it safely.
class LoadError : public std::runtime_error {
 public:
  // kSourceFailed: a live source that failed before it gave a contest; what() is the whole
  // line that says why, the source's name in it ("URL: wrong user or password").
  enum class Kind { kCannotRead, kNotAContest, kSourceFailed };
  LoadError(Kind kind, std::string path, const std::string& reason, int exitStatus = 2)
      : std::runtime_error(reason), kind_(kind), path_(std::move(path)), exitStatus_(exitStatus) {}
  Kind kind() const { return kind_; }
  const std::string& path() const { return path_; }
  int exitStatus() const { return exitStatus_; }

 private:
  Kind kind_;
  std::string path_;
  int exitStatus_;
};

#endif  // STANDINGS_INPUT_LOAD_RESULT_H_
