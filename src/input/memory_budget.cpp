/*
 * Picks the default memory limit and turns a request that does not fit into MemoryBudgetExceeded.
 * take() counts the bytes only after check() has passed, so a refused request leaves taken_
 * unchanged.
 */
#include "input/memory_budget.h"

#include <algorithm>
#include <cstdio>

#include "support/bulk_memory.h"

// Each known bound is halved and the smallest wins: with 6 GiB physical and no address-space
// limit, 3 GiB. A zero from either query is passed over.
uint64_t MemoryBudget::defaultLimit() {
  constexpr uint64_t kLargest = uint64_t{4} << 30;
  uint64_t limit = kLargest;
  const uint64_t physical = physicalMemoryBytes();
  if (physical != 0) limit = std::min(limit, physical / 2);
  // A limit set on the process (ulimit -v) is one the allocator meets before the budget.
  const uint64_t addressSpace = addressSpaceLimitBytes();
  if (addressSpace != 0) limit = std::min(limit, addressSpace / 2);
  return limit;
}

void MemoryBudget::check(uint64_t bytes, const char* what) const {
  if (bytes > left()) refuse(what);
}

void MemoryBudget::take(uint64_t bytes, const char* what) {
  check(bytes, what);
  taken_ += bytes;
}

void MemoryBudget::refuse(const char* what) const {
  char limit[32];
  // The limit is shown in the largest unit it reaches: 3 GiB prints "3.0 GiB", 512 MiB prints "512
  // MiB".
  if (limit_ >= (uint64_t{1} << 30)) {
    std::snprintf(limit, sizeof limit, "%.1f GiB", static_cast<double>(limit_) / (1u << 30));
  } else if (limit_ >= (uint64_t{1} << 20)) {
    std::snprintf(limit, sizeof limit, "%llu MiB", static_cast<unsigned long long>(limit_ >> 20));
  } else {
    std::snprintf(limit, sizeof limit, "%llu bytes", static_cast<unsigned long long>(limit_));
  }
  throw MemoryBudgetExceeded(std::string("the contest would need more memory than the ") + limit +
                             " allowed (" + what + ")");
}
