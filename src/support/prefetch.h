// A hint to the processor to start reading memory that will be needed soon.
//
// The steps of a large contest visit tens of thousands of teams in an order (ranking, user
// id) unrelated to where their cells lie in memory, and nothing in the access pattern tells
// the processor what comes next; asked a few teams ahead, the reads overlap with the work
// on the teams before. Only a hint: it changes no result.
#ifndef STANDINGS_SUPPORT_PREFETCH_H_
#define STANDINGS_SUPPORT_PREFETCH_H_

#include <cstddef>
#include <cstdint>

// A function that does nothing but prefetch has no effect the compiler must keep, and GCC
// drops calls to one it has not inlined; forced inline, the hints stay where they are written.
#if defined(__GNUC__)
#define STANDINGS_PREFETCH_INLINE inline __attribute__((always_inline))
#else
#define STANDINGS_PREFETCH_INLINE inline
#endif

STANDINGS_PREFETCH_INLINE void prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// The first two cache lines from `first`: a contest's cells for one team, or most of them.
// The second address may lie past the end of the array, or `first` be null for an empty
// one; a hint never faults, and the address is made as a number, as pointer arithmetic
// past an array is not allowed.
STANDINGS_PREFETCH_INLINE void prefetchTwoLines(const void* first) {
  constexpr std::uintptr_t kLine = 64;
  prefetch(first);
  prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(first) + kLine));
}

// Every cache line of `bytes` bytes from `first`: a team's cells for all problems, which
// span several lines. The addresses are made as numbers, as above.
STANDINGS_PREFETCH_INLINE void prefetchBytes(const void* first, std::size_t bytes) {
  constexpr std::uintptr_t kLine = 64;
  const auto start = reinterpret_cast<std::uintptr_t>(first);
  for (std::uintptr_t at = start & ~(kLine - 1); at < start + bytes; at += kLine) {
    prefetch(reinterpret_cast<const void*>(at));
  }
}

#endif  // STANDINGS_SUPPORT_PREFETCH_H_
