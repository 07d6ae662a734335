#include "support/line_feeds.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// std::count takes a byte at a time (about 2.5 GB/s here, a third of a whole load's time on
// the reading thread); sixteen bytes compared at once take an eighth of that.
std::size_t countByte(const char* data, std::size_t size, char byte) {
  std::size_t total = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  constexpr std::size_t kBlock = 16;
  // A byte counter holds 255: the counters are summed before any could pass it.
  constexpr std::size_t kBlocksPerRound = 255;
  const __m128i wanted = _mm_set1_epi8(byte);
  while (size - i >= kBlock) {
    __m128i counts = _mm_setzero_si128();
    const std::size_t blocks = std::min((size - i) / kBlock, kBlocksPerRound);
    for (std::size_t b = 0; b < blocks; ++b, i += kBlock) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      // A match is all ones, -1: subtracting it counts one.
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, wanted));
    }
    // The sums of each half's eight counters, each at most 2,040.
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    total += static_cast<std::size_t>(_mm_extract_epi16(sums, 0)) +
             static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; i < size; ++i) total += data[i] == byte ? 1 : 0;
  return total;
}

std::size_t countLineFeedsBefore(const char* data, std::size_t size, char a, char b,
                                 std::size_t& stop) {
  std::size_t total = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  constexpr std::size_t kBlock = 16;
  constexpr std::size_t kBlocksPerRound = 255;
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i first = _mm_set1_epi8(a);
  const __m128i second = _mm_set1_epi8(b);
  bool marked = false;
  while (!marked && size - i >= kBlock) {
    __m128i counts = _mm_setzero_si128();
    const std::size_t blocks = std::min((size - i) / kBlock, kBlocksPerRound);
    for (std::size_t n = 0; n < blocks; ++n, i += kBlock) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const __m128i either = _mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second));
      if (_mm_movemask_epi8(either) != 0) {
        marked = true;  // the bytes of this block are counted one by one
        break;
      }
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lineFeed));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    total += static_cast<std::size_t>(_mm_extract_epi16(sums, 0)) +
             static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == a || data[i] == b) break;
    total += data[i] == '\n' ? 1 : 0;
  }
  stop = i;
  return total;
}
