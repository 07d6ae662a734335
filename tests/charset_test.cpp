#include "text/charset.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/utf8_columns.h"

namespace {

struct ShownCase {
  const char* name;
  std::string text;
  std::string shown;
  size_t columns;
};

// The UTF-8 display as measured by the program's own tables (the Windows console).
TEST(Utf8Charset, ShowsPrintableCharactersAndMasksTheRestByteByByte) {
  const ShownCase cases[] = {
      {"empty", "", "", 0},
      {"ascii", "Team 7", "Team 7", 6},
      {"two-byte letter", "P\xc3\xa9ter", "P\xc3\xa9ter", 5},  // Péter
      {"cyrillic", "\xd0\x9a\xd0\xb0\xd1\x82\xd1\x8f", "\xd0\x9a\xd0\xb0\xd1\x82\xd1\x8f", 4},
      {"combining acute", "e\xcc\x81", "e\xcc\x81", 1},              // e + U+0301
      {"last combining mark", "a\xcd\xaf", "a\xcd\xaf", 1},          // U+036F
      {"first after the marks", "\xcd\xb0", "\xcd\xb0", 1},          // U+0370
      {"hebrew point", "\xd7\xa9\xd7\x81", "\xd7\xa9\xd7\x81", 1},   // U+05C1
      {"zero width joiner", "x\xe2\x80\x8dy", "x\xe2\x80\x8dy", 2},  // U+200D
      {"variation selector", "\xe2\x9c\x93\xef\xb8\x8f", "\xe2\x9c\x93\xef\xb8\x8f", 1},
      {"hangul medial jamo", "\xe1\x84\x80\xe1\x85\xa1", "\xe1\x84\x80\xe1\x85\xa1", 2},
      {"cjk ideographs", "\xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1\xe4\xba\xac", 4},  // 東京
      {"kana voicing mark", "\xe3\x81\x8b\xe3\x82\x99", "\xe3\x81\x8b\xe3\x82\x99", 2},
      {"last hangul syllable", "\xed\x9e\xa3", "\xed\x9e\xa3", 2},    // U+D7A3
      {"after hangul syllables", "\xed\x9e\xb0", "\xed\x9e\xb0", 1},  // U+D7B0
      {"fullwidth letter", "\xef\xbc\xa1", "\xef\xbc\xa1", 2},        // U+FF21
      {"halfwidth katakana", "\xef\xbd\xb1", "\xef\xbd\xb1", 1},      // U+FF71
      {"emoji", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", 2},           // U+1F600
      {"tag character", "\xf3\xa0\x80\xa1", "\xf3\xa0\x80\xa1", 0},   // U+E0021
      {"c0 controls and del", "a\x01\x1b[2J\x7f", "a??[2J?", 7},
      {"zero byte", std::string("a\0b", 3), "a?b", 3},
      {"zero byte in a non-ascii name", std::string("\xd0\x9a\0\xd0\x9a", 5), "\xd0\x9a?\xd0\x9a",
       3},
      {"c1 control encoded",
       "\xc2\x9b"
       "31m",
       "??31m", 5},
      {"c1 control as a raw byte",
       "\x9b"
       "31m",
       "?31m", 4},
      {"no-break space is printable", "\xc2\xa0", "\xc2\xa0", 1},
      {"line separator",
       "a\xe2\x80\xa8"
       "b",
       "a???b", 5},
      {"noncharacter", "\xef\xbf\xbf", "???", 3},  // U+FFFF
      {"largest code point is a noncharacter", "\xf4\x8f\xbf\xbf", "????", 4},
      {"stray continuation byte", "x\x80y", "x?y", 3},
      {"cut-off sequence at the end", "\xe6\x9d", "??", 2},
      {"cut-off sequence before a letter", "\xe6\x9dx", "??x", 3},
      {"overlong slash", "\xc0\xaf", "??", 2},
      {"surrogate", "\xed\xa0\x80", "???", 3},                      // U+D800
      {"past the last code point", "\xf4\x90\x80\x80", "????", 4},  // U+110000
      {"bytes never in utf-8", "\xff\xfe", "??", 2},
      // The bidirectional controls, each a "?" a byte: a terminal that reorders text would
      // turn the rest of the row around at one.
      {"arabic letter mark", "Team\xd8\x9c", "Team??", 6},               // U+061C
      {"left-to-right mark", "Team\xe2\x80\x8e", "Team???", 7},          // U+200E
      {"right-to-left mark", "Team\xe2\x80\x8f", "Team???", 7},          // U+200F
      {"left-to-right embedding", "Team\xe2\x80\xaa", "Team???", 7},     // U+202A
      {"right-to-left embedding", "Team\xe2\x80\xab", "Team???", 7},     // U+202B
      {"pop directional formatting", "Team\xe2\x80\xac", "Team???", 7},  // U+202C
      {"left-to-right override", "Team\xe2\x80\xad", "Team???", 7},      // U+202D
      {"right-to-left override", "Team\xe2\x80\xae", "Team???", 7},      // U+202E
      {"left-to-right isolate", "Team\xe2\x81\xa6", "Team???", 7},       // U+2066
      {"right-to-left isolate", "Team\xe2\x81\xa7", "Team???", 7},       // U+2067
      {"first strong isolate", "Team\xe2\x81\xa8", "Team???", 7},        // U+2068
      {"pop directional isolate", "Team\xe2\x81\xa9", "Team???", 7},     // U+2069
      // Their neighbours stay what they are.
      {"arabic letter before the mark", "\xd8\x9b", "\xd8\x9b", 1},      // U+061B
      {"zero width non-joiner", "x\xe2\x80\x8cy", "x\xe2\x80\x8cy", 2},  // U+200C
      {"after the overrides", "x\xe2\x80\xafy", "x\xe2\x80\xafy", 3},    // U+202F
      {"before the isolates", "x\xe2\x81\xa5y", "x\xe2\x81\xa5y", 3},    // U+2065
      {"after the isolates", "x\xe2\x81\xaay", "x\xe2\x81\xaay", 3},     // U+206A
  };
  const Utf8Charset charset;
  for (const ShownCase& c : cases) {
    std::string shown;
    EXPECT_EQ(appendShown(charset, c.text, shown), c.columns) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(shownColumns(charset, c.text), c.columns) << c.name;
  }
}

TEST(SingleByteCharset, MasksOnlyTheC0ControlsAndDel) {
  const SingleByteCharset charset;
  std::string shown;
  EXPECT_EQ(appendShown(charset, std::string("a\x1b\x7f\x80\x9b\xe9\0", 7), shown), 7u);
  EXPECT_EQ(shown, "a??\x80\x9b\xe9?");
  // In a code page these bytes are three letters, not U+202E.
  shown.clear();
  EXPECT_EQ(appendShown(charset, "\xe2\x80\xae", shown), 3u);
  EXPECT_EQ(shown, "\xe2\x80\xae");
}

// A UTF-8 character set that, like the C library, calls every character that decodes
// printable, here with no width.
class TrustingUtf8Charset : public Charset {
 public:
  Glyph next(std::string_view text) const override {
    char32_t code = 0;
    const size_t length = decodeUtf8(text, code);
    return length == 0 ? Glyph{1, kUnprintable} : Glyph{length, 0};
  }
  bool utf8() const override { return true; }
};

TEST(BidiControls, AreMaskedWhateverTheCharacterSetSays) {
  const TrustingUtf8Charset charset;
  const char* const controls[] = {
      "\xd8\x9c",     "\xe2\x80\x8e", "\xe2\x80\x8f", "\xe2\x80\xaa",
      "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad", "\xe2\x80\xae",
      "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8", "\xe2\x81\xa9",
  };
  for (const char* control : controls) {
    const std::string text = std::string("Team") + control;
    const std::string masked = "Team" + std::string(std::string_view(control).size(), '?');
    std::string shown;
    EXPECT_EQ(appendShown(charset, text, shown), masked.size()) << masked;
    EXPECT_EQ(shown, masked);
    EXPECT_EQ(shownColumns(charset, text), masked.size()) << masked;
    // A cut counts the masks as shown, so the row keeps its width.
    shown.clear();
    EXPECT_EQ(appendShownFitted(charset, text, masked.size(), shown), masked.size()) << masked;
    EXPECT_EQ(shown, masked);
  }
  // A zero-width character that is no control is left to the character set.
  std::string shown;
  EXPECT_EQ(appendShown(charset, "a\xe2\x80\x8d", shown), 1u);  // U+200D
  EXPECT_EQ(shown, "a\xe2\x80\x8d");
}

struct FittedCase {
  const char* name;
  std::string text;
  size_t columns;
  std::string utf8;    // as a UTF-8 display shows it
  size_t utf8Columns;  // the columns that takes
};

TEST(FittedText, ANameWiderThanItsRoomIsCutWithAMark) {
  const std::string name40 = std::string(40, 'n');
  const FittedCase cases[] = {
      {"fits", "Alpha", 22, "Alpha", 5},
      {"exactly as wide", name40, 40, name40, 40},
      {"one column too wide", name40 + "x", 40, std::string(39, 'n') + "\xe2\x80\xa6", 40},
      // 東京大学: eight columns. Cut to five, the third character would straddle the cut.
      {"wide character at the cut", "\xe6\x9d\xb1\xe4\xba\xac\xe5\xa4\xa7\xe5\xad\xa6", 5,
       "\xe6\x9d\xb1\xe4\xba\xac\xe2\x80\xa6", 5},
      {"wide character straddling the cut", "\xe6\x9d\xb1\xe4\xba\xac\xe5\xa4\xa7\xe5\xad\xa6", 6,
       "\xe6\x9d\xb1\xe4\xba\xac\xe2\x80\xa6", 5},
      {"masked bytes count as shown", "ab\x1b\x1b\x1b\x1b", 4, "ab?\xe2\x80\xa6", 4},
      {"no room", "Alpha", 0, "", 0},
      {"room for the mark only", "Alpha", 1, "\xe2\x80\xa6", 1},
  };
  const Utf8Charset utf8;
  const SingleByteCharset bytes;
  for (const FittedCase& c : cases) {
    std::string shown;
    EXPECT_EQ(appendShownFitted(utf8, c.text, c.columns, shown), c.utf8Columns) << c.name;
    EXPECT_EQ(shown, c.utf8) << c.name;
  }
  std::string shown;
  EXPECT_EQ(appendShownFitted(bytes, name40 + "x", 40, shown), 40u);
  EXPECT_EQ(shown, std::string(39, 'n') + "~") << "without UTF-8 the mark is a tilde";
}

TEST(FittingBytes, StopsBeforeACharacterThatWouldPassTheLimit) {
  const Utf8Charset charset;
  size_t taken = 0;
  EXPECT_EQ(fittingBytes(charset, "abc", 2, taken), 2u);
  EXPECT_EQ(taken, 2u);
  EXPECT_EQ(fittingBytes(charset,
                         "a\xe6\x9d\xb1"
                         "b",
                         2, taken),
            1u);  // 東 would straddle
  EXPECT_EQ(taken, 1u);
  EXPECT_EQ(fittingBytes(charset, "e\xcc\x81x", 1, taken), 3u);  // the mark rides along
  EXPECT_EQ(taken, 1u);
  EXPECT_EQ(fittingBytes(charset, "abc", 10, taken), 3u);
  EXPECT_EQ(taken, 3u);
}

}  // namespace
