// A copy of a few bytes without a library call.
//
// A copy of variable length is a call to memcpy, which for the two to ten bytes of a verdict,
// a number or the rest of a run's line costs more than the copy. Up to 16 bytes, two copies
// of a fixed size that may overlap do the same, and compilers make them plain moves.
#ifndef STANDINGS_SUPPORT_COPY_BYTES_H_
#define STANDINGS_SUPPORT_COPY_BYTES_H_

#include <cstddef>
#include <cstring>

inline void copyBytes(char* to, const char* from, std::size_t count) {
  if (count > 16) {
    std::memcpy(to, from, count);
  } else if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + count - 2, from + count - 2, 2);
  } else if (count == 1) {
    *to = *from;
  }
}

#endif  // STANDINGS_SUPPORT_COPY_BYTES_H_
