// The memory a contest may take, and the count of what it takes as the run log is read.
//
// A damaged or crafted run log of a few hundred kilobytes can describe a contest of
// gigabytes (a closing tag missing, so that a section runs on; millions of users; a name
// without its closing quote), and the machine would swap or kill the program long before
// it could show anything. Everything that grows with the file is counted before it is
// taken, so that such a log is refused at once. The counts are estimates of the bytes held
// per team, cell, run and text, the tables the standings derive from them included, on the
// generous side.
#ifndef STANDINGS_INPUT_MEMORY_BUDGET_H_
#define STANDINGS_INPUT_MEMORY_BUDGET_H_

#include <cstdint>
#include <stdexcept>
#include <string>

// What the standings take for each team and problem: a cell (standings/standings.h, which
// this layer cannot name; a test holds the two together).
constexpr uint64_t kStandingsCellBytes = 16;

class MemoryBudgetExceeded : public std::runtime_error {
 public:
  explicit MemoryBudgetExceeded(const std::string& what) : std::runtime_error(what) {}
};

class MemoryBudget {
 public:
  // 4 GiB, or half of the machine's physical memory where that is less.
  static uint64_t defaultLimit();

  explicit MemoryBudget(uint64_t limitBytes) : limit_(limitBytes) {}

  // Counts `bytes` as taken; throws MemoryBudgetExceeded, counting nothing, when fewer than
  // that are left.
  void take(uint64_t bytes, const char* what);
  // Throws as take() would, but counts nothing: for scratch that is given back.
  void check(uint64_t bytes, const char* what) const;
  // Counts `bytes` taken before as free again: what was freed, or scratch after its use.
  void give(uint64_t bytes) { taken_ -= bytes < taken_ ? bytes : taken_; }

  uint64_t limit() const { return limit_; }
  uint64_t taken() const { return taken_; }
  uint64_t left() const { return limit_ - taken_; }

 private:
  [[noreturn]] void refuse(const char* what) const;

  uint64_t limit_;
  uint64_t taken_ = 0;
};

#endif  // STANDINGS_INPUT_MEMORY_BUDGET_H_
