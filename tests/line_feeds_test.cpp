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

// Up to the first of two bytes, in one pass: the same count as a plain count up to there,
// wherever that byte stands among the blocks, and however many line feeds come before it.
TEST(LineFeeds, CountsUpToTheFirstOfTwoBytes) {
  std::string text;
  for (size_t i = 0; i < 9000; ++i) text.push_back(i % 5 == 0 ? '\n' : 'x');
  for (const size_t at : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{4079},
                          size_t{4080}, size_t{4081}, size_t{8999}, size_t{9000}}) {
    for (const char mark : {'\r', '\x1a'}) {
      std::string marked = text;
      if (at < marked.size()) marked[at] = mark;
      if (at + 3 < marked.size()) marked[at + 3] = mark == '\r' ? '\x1a' : '\r';
      for (const size_t start : {size_t{0}, size_t{1}}) {
        if (start > at) continue;
        const char* data = marked.data() + start;
        const size_t size = marked.size() - start;
        size_t stop = 0;
        const size_t counted = countLineFeedsBefore(data, size, '\r', '\x1a', stop);
        EXPECT_EQ(stop, std::min(at, marked.size()) - start) << "at " << at;
        EXPECT_EQ(counted, static_cast<size_t>(std::count(data, data + stop, '\n'))) << "at " << at;
      }
    }
  }
}

}  // namespace
