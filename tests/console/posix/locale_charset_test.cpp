#include "console/posix/locale_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "view/standings_screen.h"

namespace {

// Sets LC_CTYPE for one test and puts the old one back.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) {
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    saved_ = previous != nullptr ? previous : "C";
    ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_;
};

struct Case {
  const char* name;
  std::string text;
  std::string shown;
  size_t columns;
};

void expectShown(const Charset& charset, const Case& c) {
  std::string shown;
  EXPECT_EQ(appendShown(charset, c.text, shown), c.columns) << c.name;
  EXPECT_EQ(shown, c.shown) << c.name;
}

TEST(LocaleCharset, Utf8LocaleShowsWhatTheTerminalPrints) {
  LocaleScope locale("C.UTF-8");
  if (!locale.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  const LocaleCharset charset;
  EXPECT_TRUE(charset.utf8());
  const Case cases[] = {
      {"ascii", "Alpha", "Alpha", 5},
      {"cyrillic", "\xd0\x9a\xd0\xbe\xd0\xbc", "\xd0\x9a\xd0\xbe\xd0\xbc", 3},  // Ком
      {"wide", "\xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1\xe4\xba\xac", 4},      // 東京
      {"combining", "e\xcc\x81", "e\xcc\x81", 1},
      {"c0 and del", "a\x07\x1b[31m\x7f", "a??[31m?", 8},
      {"c1 encoded",
       "\xc2\x9b"
       "2J",
       "??2J", 4},
      {"c1 raw",
       "\x9d"
       "0;x",
       "?0;x", 4},
      {"invalid bytes",
       "\xff\xfe"
       "a",
       "??a", 3},
      {"cut-off sequence", "\xd0", "?", 1},
      {"noncharacter U+FFFF", "\xef\xbf\xbf", "???", 3},
      {"unassigned U+0378", "\xcd\xb8", "??", 2},
      {"line separator U+2028", "\xe2\x80\xa8", "???", 3},
      // The C library calls these printable with no width; a terminal that reorders text
      // would mirror the rest of the row.
      {"right-to-left override U+202E", "Team\xe2\x80\xae", "Team???", 7},
      {"first strong isolate U+2068", "Team\xe2\x81\xa8", "Team???", 7},
      {"arabic letter mark U+061C", "\xd8\x9c", "??", 2},
      {"zero byte inside a non-ascii name", std::string("\xd0\x9a\0\xd0\x9a", 5),
       "\xd0\x9a?\xd0\x9a", 3},
  };
  for (const Case& c : cases) expectShown(charset, c);
}

TEST(LocaleCharset, CLocaleShowsOnlyAscii) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.ok());
  const LocaleCharset charset;
  EXPECT_FALSE(charset.utf8());
  const Case cases[] = {
      {"ascii", "Alpha 1", "Alpha 1", 7},
      {"c0 and del", "a\x1b\x7f", "a??", 3},
      {"every byte from 128 up", "\xd0\x9a\x9b\xff", "????", 4},
      {"zero byte", std::string("a\0b", 3), "a?b", 3},
  };
  for (const Case& c : cases) expectShown(charset, c);
}

// In the C locale a name other than ASCII shows a "?" a byte, and the lined-up layout makes
// room for what is shown; past 40 columns a name is cut with a "~".
TEST(LocaleCharset, CLocaleLinesUpNamesByWhatItShows) {
  LocaleScope locale("C");
  ASSERT_TRUE(locale.ok());
  const LocaleCharset charset;
  Contest contest;
  contest.teams.resize(2);
  TeamList& teams = contest.teams;
  teams[0].name = "\xd0\x94\xd0\xb5\xd0\xbd\xd0\xb3\xd0\xb0\xd0\xbb\xd0\xb5\xd0\xb2 "
                  "\xd0\x94\xd0\xb0\xd0\xbd\xd0\xb8\xd0\xb8\xd0\xbb";  // Денгалев Даниил
  teams[1].name = "Alpha";
  EXPECT_EQ(alignedNameColumns(contest, charset), 29u) << "14 letters of two bytes and a space";
  std::string shown;
  EXPECT_EQ(appendShownFitted(charset, teams[0].name + teams[0].name, 40, shown), 40u);
  EXPECT_EQ(shown, std::string(16, '?') + " " + std::string(22, '?') + "~");
}

}  // namespace
