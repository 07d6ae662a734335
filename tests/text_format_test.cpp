/*
 * Table tests for the number and clock formatters; each row pairs an int32_t input with its exact
 * expected text.
 */
#include "text/text_format.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  int32_t value;
  const char* text;
};

TEST(IntToText, Table) {
  // INT32_MIN is included because its magnitude does not fit in int32_t, so intToText must format
  // it without simply negating the value.
  const Case cases[] = {{0, "0"},
                        {7, "7"},
                        {-7, "-7"},
                        {10, "10"},
                        {-305, "-305"},
                        {2147483647, "2147483647"},
                        {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(intToText(c.value), c.text) << c.value;
}

TEST(TwoDigitText, Table) {
  // Only values 0 to 9 get a leading zero. Three-digit values and negatives are written unpadded.
  const Case cases[] = {{0, "00"},  {5, "05"},    {9, "09"},  {10, "10"},
                        {99, "99"}, {123, "123"}, {-5, "-5"}, {-12, "-12"}};
  for (const Case& c : cases) EXPECT_EQ(twoDigitText(c.value), c.text) << c.value;
}

TEST(ClockText, Table) {
  // Hours do not wrap at 24, so 90000 = 25*3600 gives 25:00:00. Negative fields come from
  // truncating division, so -61 gives hours 0, minutes -1 and seconds -1, which reads "00:-1:-1".
  // INT32_MIN is 596523*3600 + 14*60 + 8 in magnitude, which gives "-596523:-14:-8".
  const Case cases[] = {
      {0, "00:00:00"},
      {59, "00:00:59"},
      {61, "00:01:01"},
      {3599, "00:59:59"},
      {3600, "01:00:00"},
      {86399, "23:59:59"},
      {90000, "25:00:00"},
      {360000, "100:00:00"},
      {-1, "00:00:-1"},
      {-61, "00:-1:-1"},
      {-3600, "-1:00:00"},
      {-3661, "-1:-1:-1"},
      {INT32_MAX, "596523:14:07"},
      {INT32_MIN, "-596523:-14:-8"},
  };
  for (const Case& c : cases) EXPECT_EQ(clockText(c.value), c.text) << c.value;
}

// Feeds and the ceremony: a time before the start as "-" and the clock of its magnitude.
TEST(SignedClockText, Table) {
  // A negative time becomes "-" plus the clock of its magnitude. For example, -1830 has magnitude
  // 1830 = 30*60 + 30, giving "-00:30:30". INT32_MIN still yields 14:08, so its magnitude must be
  // found without overflowing.
  const Case cases[] = {
      {0, "00:00:00"},
      {61, "00:01:01"},
      {90000, "25:00:00"},
      {-1, "-00:00:01"},
      {-61, "-00:01:01"},
      {-1830, "-00:30:30"},
      {-1800, "-00:30:00"},
      {-3600, "-01:00:00"},
      {-3661, "-01:01:01"},
      {INT32_MAX, "596523:14:07"},
      {INT32_MIN, "-596523:14:08"},
  };
  for (const Case& c : cases) EXPECT_EQ(signedClockText(c.value), c.text) << c.value;
}

}  // namespace
