// The number texts of the screen that do not come from plain integer output: the counts in
// the problem cells, the clock times of the two summary lines, and counts people read.
#ifndef STANDINGS_TEXT_TEXT_FORMAT_H_
#define STANDINGS_TEXT_TEXT_FORMAT_H_

#include <cstdint>
#include <string>

// Decimal, "-" before negative values, no fill: -2147483648 gives all eleven characters.
std::string intToText(int32_t value);

// As intToText, with a "0" in front of a single character: 5 gives 05, -5 stays -5.
std::string twoDigitText(int32_t value);

// Hours, minutes and seconds joined by ":", each as twoDigitText. Division truncates, so for
// negative seconds every part is 0 or negative (-61 gives 00:-1:-1); hours do not wrap. The
// run log's screen has always shown times so, and keeps them so byte for byte.
std::string clockText(int32_t seconds);

// A time that may lie before the start, as people write it: a "-" before the clock of its
// magnitude (-1830 gives -00:30:30, -61 gives -00:01:01); the same as clockText from 0 on.
// For the times of feeds and of the ceremony, where a freeze or a submission can come before
// the start.
std::string signedClockText(int32_t seconds);

// "1,234": counts in the lines people read.
std::string groupedDigits(uint64_t count);

#endif  // STANDINGS_TEXT_TEXT_FORMAT_H_
