#include "support/line_feeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Against a plain count, over lengths and starts around the blocks of sixteen bytes and the
// rounds after which the byte counters are summed (255 blocks): a counter that overflowed or
// a tail left out would show.
TEST(LineFeeds, CountsEveryLineFeed) {
  std::string built;
  for (size_t i = 0; i < 20000; ++i) built.push_back(i % 7 == 0 || i % 13 == 5 ? '\n' : 'x');
  const std::string& mixed = built;
  const std::string onlyLineFeeds(20000, '\n');
  const std::string noLineFeeds(20000, '\r');
  for (const std::string* text : {&mixed, &onlyLineFeeds, &noLineFeeds}) {
    for (const size_t start : {size_t{0}, size_t{1}, size_t{15}}) {
      for (const size_t size : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17},
                                size_t{255 * 16 - 1}, size_t{255 * 16}, size_t{255 * 16 + 1},
                                size_t{2 * 255 * 16 + 7}, size_t{19000}}) {
        const char* data = text->data() + start;
        EXPECT_EQ(countLineFeeds(data, size),
                  static_cast<size_t>(std::count(data, data + size, '\n')))
            << "start " << start << ", size " << size;
      }
    }
  }
}

}  // namespace
