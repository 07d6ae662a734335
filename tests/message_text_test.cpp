#include "app/message_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/utf8_columns.h"

namespace {

// name only labels a failing row; text goes in, and shown is the exact string expected back.
struct Case {
  const char* name;
  std::string text;
  std::string shown;
};

TEST(MessageText, ShowsWhatATerminalWouldActOnEscaped) {
  const Case cases[] = {
      {"empty", "", ""},
      {"plain path", "contest/runlog.txt", "contest/runlog.txt"},
      {"every printable ascii", " !\"#$%&'()*+,-./09:;<=>?@AZ[]^_`az{|}~",
       " !\"#$%&'()*+,-./09:;<=>?@AZ[]^_`az{|}~"},
      {"backslash stays", "C:\\contest\\runlog.txt", "C:\\contest\\runlog.txt"},
      {"line feed", "a\nb", "a\\nb"},
      {"tab", "a\tb", "a\\tb"},
      {"carriage return", "a\rb", "a\\rb"},
      {"window title", "\x1b]0;pwned\x07", "\\033]0;pwned\\007"},
      {"clear screen", "x\x1b[2J", "x\\033[2J"},
      {"zero byte", std::string("a\0b", 3), "a\\000b"},
      {"first control", "\x01", "\\001"},
      {"last control", "\x1f", "\\037"},
      {"del", "\x7f", "\\177"},
      {"two-byte letter", "r\xc3\xa9sultats", "r\xc3\xa9sultats"},  // résultats
      {"cjk", "\xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1\xe4\xba\xac"},
      {"emoji", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"no-break space", "\xc2\xa0", "\xc2\xa0"},
      {"c1 control sequence introducer",
       "\xc2\x9b"
       "2J",
       "\\u009b2J"},
      {"first c1 control", "\xc2\x80", "\\u0080"},
      {"right-to-left override",
       "a\xe2\x80\xae"
       "50",
       "a\\u202e50"},
      {"right-to-left mark", "\xe2\x80\x8f", "\\u200f"},
      {"arabic letter mark", "\xd8\x9c", "\\u061c"},
      {"first strong isolate", "\xe2\x81\xa8", "\\u2068"},
      {"line separator",
       "a\xe2\x80\xa8"
       "b",
       "a\\u2028b"},
      {"paragraph separator", "\xe2\x80\xa9", "\\u2029"},
      {"raw c1 byte",
       "\x9b"
       "31m",
       "\\x9b31m"},
      {"latin-1 byte", "r\xe9s", "r\\xe9s"},
      {"bytes never in utf-8", "\xff\xfe", "\\xff\\xfe"},
      {"stray continuation byte",
       "a\x80"
       "b",
       "a\\x80b"},
      {"cut-off sequence", "\xe6\x9d", "\\xe6\\x9d"},
      {"cut-off sequence before a letter", "\xe6\x9dx", "\\xe6\\x9dx"},
      {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past the last code point", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
  };
  // EXPECT rather than ASSERT, so one run reports every row whose escape is wrong instead of
  // stopping at the first.
  for (const Case& c : cases) EXPECT_EQ(messageText(c.text), c.shown) << c.name;
}

// Whatever the bytes, what comes out is valid UTF-8 without a control character of C0 or C1:
// every byte value alone, and after the lead bytes of C1 controls and of bidirectional ones.
TEST(MessageText, NoByteValueGetsThroughAsAControl) {
  // 256 values times four forms give 1024 inputs, covering sequences the added byte completes and
  // ones it leaves broken.
  for (int value = 0; value < 256; ++value) {
    const std::string byte(1, static_cast<char>(value));
    for (const std::string& text : {byte, "\xc2" + byte, "\xe2\x80" + byte, "\xd8" + byte}) {
      const std::string escaped = messageText(text);
      std::string_view shown = escaped;
      while (!shown.empty()) {
        char32_t code = 0;
        const size_t length = decodeUtf8(shown, code);
        // decodeUtf8 returns zero when the bytes do not decode; ASSERT ends the test there, since
        // a length of zero would never advance the view.
        ASSERT_NE(length, 0u) << "byte " << value << " gives " << escaped;
        // Allowed code points run from 0x20 to 0x7E and from 0xA0 up, which shuts out C0, DEL and
        // C1 in one check.
        EXPECT_TRUE(code >= 0x20 && (code < 0x7F || code > 0x9F))
            << "byte " << value << " gives " << escaped;
        shown.remove_prefix(length);
      }
    }
  }
}

}  // namespace
