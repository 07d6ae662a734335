// Where a byte value stands among 64 bytes, as a mask with bit i for byte i: how the loader
// finds the double quotes of a runs line, the innermost step of loading a large contest.
#ifndef STANDINGS_SUPPORT_BLOCK_MARKS_H_
#define STANDINGS_SUPPORT_BLOCK_MARKS_H_

#include <cstdint>

// Every x86-64 processor has SSE2, so its compilers offer it without a flag.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define STANDINGS_BLOCK_MARKS_SSE2 1
#endif

// Any processor, eight bytes at a time as one integer.
inline uint64_t blockMarksPortable(const char* block, char c) {
  constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
  // Multiplied by it, a word's eight top bits land in its top byte in byte order: every
  // product term falls on a bit of its own, so nothing carries.
  constexpr uint64_t kGather = 0x0102040810204080ULL;
  const uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(c);
  uint64_t marks = 0;
  for (int i = 0; i < 8; ++i) {
    // The first byte lowest, whatever the processor's byte order; where it is this order
    // already, compilers make the eight bytes one load.
    uint64_t word = 0;
    for (int b = 0; b < 8; ++b) {
      word |= uint64_t{static_cast<unsigned char>(block[8 * i + b])} << (8 * b);
    }
    // The matching bytes, each marked by its top bit and nothing else set. Exact: no carry
    // crosses a byte, so no byte is marked that does not match.
    const uint64_t x = word ^ pattern;
    const uint64_t equal = ~(((x & kLow7) + kLow7) | x | kLow7);
    marks |= (((equal >> 7) * kGather) >> 56) << (8 * i);
  }
  return marks;
}

#ifdef STANDINGS_BLOCK_MARKS_SSE2
// Sixteen bytes to a comparison: a sixth of the instructions of the portable way.
inline uint64_t blockMarksSse2(const char* block, char c) {
  const __m128i pattern = _mm_set1_epi8(c);
  uint64_t marks = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
    const auto equal = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
    marks |= uint64_t{equal} << (16 * i);
  }
  return marks;
}
#endif

inline uint64_t blockMarks(const char* block, char c) {
#ifdef STANDINGS_BLOCK_MARKS_SSE2
  return blockMarksSse2(block, c);
#else
  return blockMarksPortable(block, c);
#endif
}

#endif  // STANDINGS_SUPPORT_BLOCK_MARKS_H_
