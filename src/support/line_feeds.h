// Counting bytes of one value fast: line feeds, for the line numbers of messages about a run
// log (every chunk of the file is counted as it is read, so the count must cost little
// beside the read itself), and the bytes that bound what parsing an event feed's lines holds.
#ifndef STANDINGS_SUPPORT_LINE_FEEDS_H_
#define STANDINGS_SUPPORT_LINE_FEEDS_H_

#include <cstddef>

// The bytes equal to `byte` among the `size` bytes from `data`.
std::size_t countByte(const char* data, std::size_t size, char byte);

// The bytes '\n' among the `size` bytes from `data`.
inline std::size_t countLineFeeds(const char* data, std::size_t size) {
  return countByte(data, size, '\n');
}

// The same among the bytes before the first that is `a` or `b`, in one pass; `stop` is set to
// that byte's place, `size` where there is none.
std::size_t countLineFeedsBefore(const char* data, std::size_t size, char a, char b,
                                 std::size_t& stop);

#endif  // STANDINGS_SUPPORT_LINE_FEEDS_H_
