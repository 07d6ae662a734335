/*
 * Checks utf8Columns, which counts the screen columns a byte string takes. Valid characters count
 * zero, one or two columns by kind. Bytes that do not form a valid UTF-8 sequence count one column
 * each. The table probes each range edge and each kind of malformed input.
 */
#include "view/utf8_columns.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// name is printed with a failure to tell the cases apart.
struct ColumnsCase {
  const char* name;
  std::string text;
  size_t columns;
};

TEST(Utf8Columns, CountsEachCharacterByItsKind) {
  // Rows come in boundary pairs: U+036F counts zero but U+0370 counts one, U+115F counts two,
  // U+D7A3 counts two but U+D7B0 counts one. Medial jamo U+1161 adds nothing, so "hangul medial
  // jamo" totals 2. Zero-width joiners, variation selectors, kana voicing marks and tag characters
  // add nothing either. Malformed input counts each byte: a cut-off three-byte sequence gives 2,
  // an overlong or surrogate three-byte form gives 3, a four-byte form past U+10FFFF gives 4, and
  // the C1 control gives 2.
  const ColumnsCase cases[] = {
      {"empty", "", 0},
      {"ascii", "Team 7", 6},
      {"two-byte letter", "P\xc3\xa9ter", 5},                 // Péter
      {"cyrillic", "\xd0\x9a\xd0\xb0\xd1\x82\xd1\x8f", 4},    // Катя
      {"combining acute", "e\xcc\x81", 1},                    // e + U+0301
      {"last combining mark", "a\xcd\xaf", 1},                // U+036F
      {"first after the marks", "\xcd\xb0", 1},               // U+0370, Greek heta
      {"hebrew point", "\xd7\xa9\xd7\x81", 1},                // shin + U+05C1
      {"zero width joiner", "x\xe2\x80\x8dy", 2},             // U+200D
      {"variation selector", "\xe2\x9c\x93\xef\xb8\x8f", 1},  // check mark + U+FE0F
      {"hangul medial jamo", "\xe1\x84\x80\xe1\x85\xa1", 2},  // U+1100 U+1161
      {"last initial jamo", "\xe1\x85\x9f", 2},               // U+115F
      {"cjk ideographs", "\xe6\x9d\xb1\xe4\xba\xac", 4},      // 東京
      {"hiragana", "\xe3\x81\x82", 2},                        // U+3042
      {"kana voicing mark", "\xe3\x81\x8b\xe3\x82\x99", 2},   // U+304B + U+3099
      {"hangul syllable", "\xed\x95\x9c", 2},                 // U+D55C
      {"last hangul syllable", "\xed\x9e\xa3", 2},            // U+D7A3
      {"after hangul syllables", "\xed\x9e\xb0", 1},          // U+D7B0
      {"fullwidth letter", "\xef\xbc\xa1", 2},                // U+FF21
      {"halfwidth katakana", "\xef\xbd\xb1", 1},              // U+FF71
      {"emoji", "\xf0\x9f\x98\x80", 2},                       // U+1F600
      {"supplementary ideograph", "\xf0\xa0\x80\x80", 2},     // U+20000
      {"tag character", "\xf3\xa0\x80\xa1", 0},               // U+E0021
      {"control bytes", "\x01\x1b\x7f", 3},
      {"c1 control", "\xc2\x85", 2},  // U+0085, masked byte by byte
      {"zero byte", std::string("a\0b", 3), 3},
      {"stray continuation byte", "x\x80y", 3},
      {"cut-off sequence at the end", "\xe6\x9d", 2},
      {"cut-off sequence before a letter", "\xe6\x9dx", 3},
      {"overlong slash", "\xc0\xaf", 2},
      {"overlong three bytes", "\xe0\x80\xaf", 3},
      {"surrogate", "\xed\xa0\x80", 3},                     // U+D800
      {"past the last code point", "\xf4\x90\x80\x80", 4},  // U+110000
      {"byte never in utf-8", "\xff\xfe", 2},
      {"largest code point", "\xf4\x8f\xbf\xbf", 1},  // U+10FFFF
  };
  // Each case is checked on its own, so one wrong count does not hide the others.
  for (const ColumnsCase& c : cases) {
    EXPECT_EQ(utf8Columns(c.text), c.columns) << c.name;
  }
}

}  // namespace
