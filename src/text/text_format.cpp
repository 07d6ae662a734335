/*
 * Builds number texts by hand. intToText writes digits backward into a fixed buffer, and
 * twoDigitText, the clock texts and groupedDigits all build on it or on std::to_string.
 */
#include "text/text_format.h"

std::string intToText(int32_t value) {
  if (value == 0) return "0";
  // The magnitude in 64 bits: the smallest int has no positive counterpart in 32.
  int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
  // Twelve bytes hold a sign and ten digits, the eleven that -2147483648 needs.
  char digits[12];
  char* first = digits + sizeof digits;
  while (magnitude > 0) {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (value < 0) *--first = '-';
  return std::string(first, digits + sizeof digits);
}

std::string twoDigitText(int32_t value) {
  std::string text = intToText(value);
  if (text.size() == 1) text.insert(text.begin(), '0');
  return text;
}

std::string clockText(int32_t seconds) {
  int32_t hours = seconds / 3600;
  int32_t minutes = seconds % 3600 / 60;
  int32_t secs = seconds % 3600 % 60;
  return twoDigitText(hours) + ":" + twoDigitText(minutes) + ":" + twoDigitText(secs);
}

std::string signedClockText(int32_t seconds) {
  if (seconds >= 0) return clockText(seconds);
  // The magnitude in 64 bits: the smallest int has no positive counterpart in 32.
  const int64_t magnitude = -int64_t{seconds};
  const auto hours = static_cast<int32_t>(magnitude / 3600);
  const auto minutes = static_cast<int32_t>(magnitude % 3600 / 60);
  const auto secs = static_cast<int32_t>(magnitude % 60);
  return "-" + twoDigitText(hours) + ":" + twoDigitText(minutes) + ":" + twoDigitText(secs);
}

std::string groupedDigits(uint64_t count) {
  std::string digits = std::to_string(count);
  // Commas go in from the right, so earlier positions stay valid: 1234567 gets one at 4, giving
  // 1234,567, then one at 1, giving 1,234,567.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}
