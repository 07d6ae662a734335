/*
 * Checks how contestTextEncoding sorts a contest's texts into ASCII, UTF-8 or some other encoding,
 * and how TextEncodingSurvey reaches the same answer when texts are fed to it one at a time. Each
 * table case builds a contest with buildContest and places the probed bytes in the contest name,
 * the second team's name or the second run's verdict. The later tests use problem labels, feed a
 * survey directly through add and read its answer with result.
 */
#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "contest_builder.h"

namespace {

// One table row: what names the case in failure output through SCOPED_TRACE, and the three strings
// fill the contest name, team 2's name and run 2's verdict.
struct EncodingCase {
  const char* what;
  std::string contestName;
  std::string teamName;
  std::string verdict;
  TextEncoding expected;
};

// Every text of the run log counts: the contest name, the team names and the verdicts.
TEST(TextEncoding, UnicodeOnlyWhenEveryTextIsUtf8AndOneIsMoreThanAscii) {
  const std::string kyiv = "\xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2";  // Київ in UTF-8
  const std::string tokyo = "\xe6\x9d\xb1\xe4\xba\xac";         // 東京 in UTF-8
  const std::string smile = "\xf0\x9f\x98\x80";                 // U+1F600 in UTF-8
  const std::string kyivCp1251 = "\xca\xe8\xbf\xe2";            // Київ in code page 1251
  const std::string muenchen1252 = "M\xfcnchen";                // München in code page 1252
  const std::string tokyoShiftJis = "\x93\x8c\x8b\x9e";         // 東京 in code page 932
  // The table pins the rule. kUtf8 needs every text to be valid UTF-8 and at least one byte at or
  // above 0x80. One invalid text in any slot gives kOther, even beside valid UTF-8. Texts made
  // only of bytes below 0x80 stay kAscii, and that includes escape and bell bytes and empty
  // strings.
  const EncodingCase cases[] = {
      {"ascii only", "Practice", "Alpha", "OK", TextEncoding::kAscii},
      {"empty texts", "", "", "", TextEncoding::kAscii},
      {"control bytes are still ascii", "Pr\x1b[31m", "A\x07", "OK", TextEncoding::kAscii},
      {"cyrillic team name", "Practice", kyiv, "OK", TextEncoding::kUtf8},
      {"cjk team name", "Practice", tokyo, "OK", TextEncoding::kUtf8},
      {"four-byte character", "Practice", smile, "OK", TextEncoding::kUtf8},
      {"utf-8 contest name only", tokyo, "Alpha", "OK", TextEncoding::kUtf8},
      {"utf-8 verdict only", "Practice", "Alpha", "\xd0\x9e\xd0\x9a", TextEncoding::kUtf8},
      {"code page 1251 name", "Practice", kyivCp1251, "OK", TextEncoding::kOther},
      {"code page 1252 name", "Practice", muenchen1252, "OK", TextEncoding::kOther},
      {"code page 932 name", "Practice", tokyoShiftJis, "OK", TextEncoding::kOther},
      {"utf-8 name, legacy contest name", kyivCp1251, tokyo, "OK", TextEncoding::kOther},
      {"utf-8 name, legacy verdict", "Practice", tokyo, "\xc2", TextEncoding::kOther},
      {"sequence cut short", "Practice", "\xe6\x9d", "OK", TextEncoding::kOther},
      {"stray continuation byte", "Practice", "x\x80y", "OK", TextEncoding::kOther},
      {"overlong slash", "Practice", "\xc0\xaf", "OK", TextEncoding::kOther},
      {"encoded surrogate", "Practice", "\xed\xa0\x80", "OK", TextEncoding::kOther},
      {"past U+10FFFF", "Practice", "\xf4\x90\x80\x80", "OK", TextEncoding::kOther},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Team 1 and run 1 always carry fixed ASCII texts, so only the three fields taken from the row
    // can change the answer.
    const Contest contest = buildContest({{1, "Zeta"}, {2, c.teamName}}, 1,
                                         {{60, "WA", 1, 0}, {90, c.verdict, 2, 0}}, 18000,
                                         c.contestName);
    EXPECT_EQ(contestTextEncoding(contest), c.expected);
  }
}

// A feed's problems have labels, which the header shows.
TEST(TextEncoding, ProblemLabelsCountToo) {
  Contest contest = buildContest({{1, "Alpha"}}, 2, {}, 18000, "Practice");
  // problemLabels is set after building, so the second label alone decides between kUtf8 and
  // kOther.
  contest.problemLabels = {"A", "\xd0\x9a"};
  EXPECT_EQ(contestTextEncoding(contest), TextEncoding::kUtf8);
  contest.problemLabels = {"A", "\xca"};
  EXPECT_EQ(contestTextEncoding(contest), TextEncoding::kOther);
}

TEST(TextEncoding, AnyOrderOfTextsGivesTheSameAnswer) {
  const std::string texts[] = {"Alpha", "\xd0\x9a\xd0\xb8", "\xca\xe8", "OK"};
  TextEncodingSurvey forward;
  TextEncodingSurvey backward;
  // Forward adds ASCII, UTF-8, legacy, ASCII, and backward adds them in reverse. The legacy text
  // must still win when it comes after valid UTF-8, and later valid texts must not undo it.
  for (size_t i = 0; i < 4; ++i) {
    forward.add(texts[i]);
    backward.add(texts[3 - i]);
  }
  EXPECT_EQ(forward.result(), TextEncoding::kOther);
  EXPECT_EQ(backward.result(), TextEncoding::kOther);
}

TEST(TextEncoding, NoTextsAtAllAreAscii) {
  // A survey with no add calls, and a contest with no teams, runs or problems and an empty name,
  // both fall back to kAscii.
  EXPECT_EQ(TextEncodingSurvey().result(), TextEncoding::kAscii);
  EXPECT_EQ(contestTextEncoding(buildContest({}, 0, {}, 18000, "")), TextEncoding::kAscii);
}

}  // namespace
