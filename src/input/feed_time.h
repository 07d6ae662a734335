// The contest API's relative times, "(-)H:MM:SS(.uuu)": the hours any number of digits,
// leading zeros allowed ("01:00:00", "1:23:45.678", "-0:00:10.000").
#ifndef STANDINGS_INPUT_FEED_TIME_H_
#define STANDINGS_INPUT_FEED_TIME_H_

#include <cstdint>
#include <optional>
#include <string_view>

// The time in whole seconds, rounded down (toward minus infinity, so "-0:00:00.5" is -1);
// nothing when `text` is not such a time or lies outside the 32-bit range of seconds.
std::optional<int32_t> parseRelativeTime(std::string_view text);

// The contest API's absolute times, ISO 8601 with a time zone:
// "yyyy-mm-ddThh:mm:ss(.uuu)?[+-]zz(:mm)?" or "...Z". Seconds since 1970-01-01 UTC, rounded
// down; nothing for any other text.
std::optional<int64_t> parseAbsoluteTime(std::string_view text);

#endif  // STANDINGS_INPUT_FEED_TIME_H_
