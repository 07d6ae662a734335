// Counting line feeds, for the line numbers of messages about a run log: every chunk of the
// file is counted as it is read, so the count must cost little beside the read itself.
#ifndef STANDINGS_SUPPORT_LINE_FEEDS_H_
#define STANDINGS_SUPPORT_LINE_FEEDS_H_

#include <cstddef>

// The bytes '\n' among the `size` bytes from `data`.
std::size_t countLineFeeds(const char* data, std::size_t size);

#endif  // STANDINGS_SUPPORT_LINE_FEEDS_H_
