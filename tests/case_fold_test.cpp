// Finding a name in either case, letters of every script alike: the platform's case mapping
// must fold each of these the same way on Linux (ICU) and on Windows (run under Wine).
#include "text/case_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CaseFold, LettersOfEveryScriptInEitherCase) {
  struct Case {
    const char* script;
    std::string text;
    std::string folded;
  };
  const Case cases[] = {
      {"ASCII", "Team ALPHA 42", "team alpha 42"},
      {"Cyrillic", "МОЗЫРЬ Ёлка", "мозырь ёлка"},
      {"Ukrainian and Belarusian", "ЇЖАК Ґанок Ўсход", "їжак ґанок ўсход"},
      {"Greek, a final sigma", "ΟΔΟΣ ὁδός", "οδοσ ὁδόσ"},
      {"Greek with accents", "ΆΓΙΟΣ Ώρα", "άγιοσ ώρα"},
      {"Latin with accents", "ÉCOLE Łódź ÆRØ Ñandú", "école łódź ærø ñandú"},
      {"German sharp s", "STRAẞE Straße", "straße straße"},
      {"Armenian", "ԵՐԵՎԱՆ", "երեվան"},
      {"Georgian Mkhedruli has no case", "თბილისი", "თბილისი"},
      {"CJK and digits have none", "東京大学 2026", "東京大学 2026"},
      {"the Kelvin sign", "\xe2\x84\xaa", "k"},
      {"letters past the BMP", "\xf0\x90\x90\x80", "\xf0\x90\x90\xa8"},  // Deseret
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(foldCase(c.text), c.folded);
    EXPECT_EQ(foldCase(c.folded), c.folded) << "folding again changes nothing";
  }
}

TEST(CaseFold, FindsAPartInEitherCase) {
  struct Case {
    std::string text;
    std::string part;
    bool contains;
  };
  const Case cases[] = {
      {"Мозырь", "мозыр", true},
      {"МОЗЫРЬ-1", "зырь", true},
      {"Σοφία", "ΣΟΦΊΑ", true},
      {"ΟΔΟΣ", "οδος", true},      // the final sigma is a sigma
      {"Straße", "STRAẞE", true},  // the capital sharp s is a sharp s
      {"Straße", "STRASSE", false},  // simple folding: one letter for one
      {"Łódź", "ŁÓDŹ", true},
      {"Lodz", "Łódź", false},     // accents stay
      {"Команда", "Komanda", false},
      {"x\xff" "Y", "\xff" "y", true},  // bytes that are no UTF-8 match themselves
      {"\xc9" "cole", "\xe9" "cole", false},  // a code page's letters: not UTF-8, no case
      {"Anything", "", true},
      {"", "a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(containsFolded(c.text, c.part), c.contains) << c.text << " / " << c.part;
  }
}

}  // namespace
