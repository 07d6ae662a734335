/*
 * Parses the feed's two kinds of time into whole seconds. parseAbsoluteTime reads a date and time
 * with a required zone (Z or a signed hour offset) and gives seconds since 1970-01-01 UTC.
 * parseRelativeTime reads a signed h:mm:ss with an optional fraction and rounds it down to whole
 * seconds within 32 bits. Both share the digit readers below and return nothing for any text that
 * does not match the whole way to its end.
 */
#include "input/feed_time.h"

#include <cstddef>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Two digits at `at` making a number below 60, as minutes and seconds must be.
bool sexagesimal(std::string_view text, std::size_t at, int64_t* value) {
  // A second of 60 fails here too, so leap seconds are refused.
  if (at + 2 > text.size() || !isDigit(text[at]) || !isDigit(text[at + 1])) return false;
  *value = (text[at] - '0') * 10 + (text[at + 1] - '0');
  return *value < 60;
}

// `count` digits at `at`, as a number.
bool digits(std::string_view text, std::size_t at, std::size_t count, int64_t* value) {
  if (at + count > text.size()) return false;
  *value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!isDigit(text[at + i])) return false;
    *value = *value * 10 + (text[at + i] - '0');
  }
  return true;
}

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Counting the year from March puts the leap day last, so dayOfYear needs no leap test; for
  // 1970-01-01 the year becomes 1969, era 4, yearOfEra 369, dayOfYear 306, and the sum comes to
  // exactly 719468, giving 0.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

std::optional<int64_t> parseAbsoluteTime(std::string_view text) {
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The year read checks the size first, and the size check for 19 comes before any of text[4]
  // through text[18] is read.
  if (!digits(text, 0, 4, &year) || text.size() < 19 || text[4] != '-' ||
      !digits(text, 5, 2, &month) || text[7] != '-' || !digits(text, 8, 2, &day) ||
      (text[10] != 'T' && text[10] != 't' && text[10] != ' ') || !digits(text, 11, 2, &hour) ||
      text[13] != ':' || !sexagesimal(text, 14, &minute) || text[16] != ':' ||
      !sexagesimal(text, 17, &second)) {
    return std::nullopt;
  }
  // A day is only held to 31, whatever the month.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23) return std::nullopt;
  std::size_t at = 19;
  // The fraction is only skipped, so the seconds are cut, not rounded.
  if (at < text.size() && text[at] == '.') {
    const std::size_t start = ++at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at == start) return std::nullopt;
  }
  int64_t offset = 0;  // the zone's, in seconds east of UTC
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int64_t sign = text[at] == '-' ? -1 : 1;
    int64_t zoneHours = 0, zoneMinutes = 0;
    if (!digits(text, at + 1, 2, &zoneHours)) return std::nullopt;
    at += 3;
    if (at < text.size() && text[at] == ':') ++at;
    // The zone's minutes may follow with or without a colon, or be left out: "+05:30" and "+0530"
    // both give 19800.
    if (at < text.size()) {
      if (!digits(text, at, 2, &zoneMinutes)) return std::nullopt;
      at += 2;
    }
    offset = sign * (zoneHours * 3600 + zoneMinutes * 60);
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  // The zone's offset is taken away: 00:00:00+02:00 on 1970-01-01 gives -7200.
  return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
}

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
  // A fraction takes a negative time one second lower, rounding down: "-0:00:01.5" gives -2, while
  // "0:00:01.5" gives 1.
  if (negative) total = -total - (fraction ? 1 : 0);
  if (total < INT32_MIN || total > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(total);
}
