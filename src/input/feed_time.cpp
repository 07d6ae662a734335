#include "input/feed_time.h"

#include <cstddef>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Two digits at `at` making a number below 60, as minutes and seconds must be.
bool sexagesimal(std::string_view text, std::size_t at, int64_t* value) {
  if (at + 2 > text.size() || !isDigit(text[at]) || !isDigit(text[at + 1])) return false;
  *value = (text[at] - '0') * 10 + (text[at + 1] - '0');
  return *value < 60;
}

}  // namespace

std::optional<int32_t> parseRelativeTime(std::string_view text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;

  // Past this many hours the seconds leave 32 bits anyway; stopping there keeps any number
  // of digits from overflowing.
  constexpr int64_t kHoursCap = int64_t{1} << 40;
  int64_t hours = 0;
  const std::size_t hoursStart = at;
  while (at < text.size() && isDigit(text[at])) {
    hours = hours * 10 + (text[at] - '0');
    if (hours > kHoursCap) hours = kHoursCap;
    ++at;
  }
  if (at == hoursStart || at >= text.size() || text[at] != ':') return std::nullopt;
  int64_t minutes = 0;
  int64_t seconds = 0;
  if (!sexagesimal(text, at + 1, &minutes)) return std::nullopt;
  at += 3;
  if (at >= text.size() || text[at] != ':' || !sexagesimal(text, at + 1, &seconds)) {
    return std::nullopt;
  }
  at += 3;

  bool fraction = false;  // a part of a second that is not zero
  if (at < text.size()) {
    if (text[at] != '.' || at + 1 == text.size()) return std::nullopt;
    for (++at; at < text.size(); ++at) {
      if (!isDigit(text[at])) return std::nullopt;
      fraction = fraction || text[at] != '0';
    }
  }

  int64_t total = (hours * 60 + minutes) * 60 + seconds;
  if (negative) total = -total - (fraction ? 1 : 0);
  if (total < INT32_MIN || total > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(total);
}
