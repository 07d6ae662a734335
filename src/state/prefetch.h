// A hint to the processor to start reading memory that will be needed soon.
//
// The steps of a large contest visit tens of thousands of teams in an order (ranking, user
// id) unrelated to where their cells lie in memory, and nothing in the access pattern tells
// the processor what comes next; asked a few teams ahead, the reads overlap with the work
// on the teams before. Only a hint: it changes no result.
#ifndef STANDINGS_STATE_PREFETCH_H_
#define STANDINGS_STATE_PREFETCH_H_

#include <cstddef>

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
// Reading past the end of an array is fine for a hint; it never faults.
STANDINGS_PREFETCH_INLINE void prefetchTwoLines(const void* first) {
  constexpr std::size_t kLine = 64;
  prefetch(first);
  prefetch(static_cast<const char*>(first) + kLine);
}

#endif  // STANDINGS_STATE_PREFETCH_H_
