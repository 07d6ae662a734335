/*
 * Checks the feed's two time readers against tables of texts and expected results.
 * parseRelativeTime reads an h:mm:ss time with an optional fraction and an optional leading minus
 * into whole seconds. parseAbsoluteTime reads a date and time that must carry a zone and gives
 * seconds since 1970 UTC. A nullopt result means the reader must reject the text.
 */
#include "input/feed_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct TimeCase {
  std::string text;
  std::optional<int32_t> seconds;
};

// Fractions round toward minus infinity, so -0:00:10.001 gives -11 and 1:23:45.678 gives
// 3600+1380+45 = 5025. The bounds are exact: 596523*3600+14*60+7 is 2147483647, and one second
// more is rejected.
TEST(FeedTime, ReadsRelativeTimesRoundedDown) {
  const std::vector<TimeCase> cases = {
      {"0:00:00", 0},
      {"1:23:45", 5025},
      {"1:23:45.678", 5025},
      {"01:00:00", 3600},
      {"0000001:00:00.000", 3600},
      {"-0:00:10.000", -10},
      {"-0:00:10.001", -11},
      {"-0:00:00.5", -1},
      {"-0:00:00.000", 0},
      {"123:59:59.999999", 123 * 3600 + 59 * 60 + 59},
      {"596523:14:07", INT32_MAX},
      {"-596523:14:08", INT32_MIN},
      {"596523:14:08", std::nullopt},
      {"99999999999999999999999:00:00", std::nullopt},
      {"", std::nullopt},
      {"5", std::nullopt},
      {":00:00", std::nullopt},
      {"1:0:00", std::nullopt},
      {"1:00:0", std::nullopt},
      {"1:60:00", std::nullopt},
      {"1:00:60", std::nullopt},
      {"1:00:00.", std::nullopt},
      {"1:00:00.5x", std::nullopt},
      {"1:00:00 ", std::nullopt},
      {"+1:00:00", std::nullopt},
      {"--1:00:00", std::nullopt},
      {"1:00", std::nullopt},
      {"PT1H", std::nullopt},
  };
  for (const TimeCase& c : cases) {
    EXPECT_EQ(parseRelativeTime(c.text), c.seconds) << "'" << c.text << "'";
  }
}

// Each dated row names one instant in a different zone notation (Z, +01:00, -04:30, +0100, +00),
// so 10:00 at +01:00 and 04:30 at -04:30 both give 09:00 UTC. Fractions are dropped.
TEST(FeedTime, ReadsAbsoluteTimesInTheirZones) {
  const struct {
    const char* text;
    std::optional<int64_t> seconds;
  } cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"1970-01-01T00:00:00.999+00:00", 0},
      {"2026-03-14T10:00:00.000+01:00", 1773478800},
      {"2026-03-14T09:00:00Z", 1773478800},
      {"2026-03-14T04:30:00-04:30", 1773478800},
      {"2026-03-14T10:00:00+0100", 1773478800},
      {"2000-02-29T12:00:00+00", 951825600},
      {"1969-12-31T23:59:59Z", -1},
      {"2026-03-14T10:00:00", std::nullopt},  // no zone
      {"2026-13-01T00:00:00Z", std::nullopt},
      {"2026-03-14 10:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseAbsoluteTime(c.text), c.seconds) << c.text;
}

}  // namespace
