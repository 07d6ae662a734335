/*
 * Checks how KeyDecoder turns a byte stream into key codes. Plain bytes pass through, CSI and SS3
 * right and left arrows become kKeyPrefix followed by an arrow code, and a lone Esc comes out only
 * on a pause or at the end. Other escape sequences are swallowed. The decode helper calls feed and
 * pause the way a reader loop would, and the second test watches midSequence across one arrow
 * sequence.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include "console/key_codes.h"

namespace {

// Feeds `input`, where '|' stands for the short wait passing with no byte, then the end of
// the input.
std::vector<int> decode(const std::string& input) {
  KeyDecoder decoder;
  std::deque<int> codes;
  for (char c : input) {
    if (c == '|') {
      // A '|' means the wait ran out with no byte, which lets the decoder settle an open Esc as a
      // key on its own.
      decoder.pause(codes);
    } else {
      decoder.feed(static_cast<unsigned char>(c), codes);
    }
  }
  // The closing pause settles anything still open, which is why "M\x1b" ends with kKeyEscape.
  decoder.pause(codes);
  return std::vector<int>(codes.begin(), codes.end());
}

constexpr int kP = kKeyPrefix;

TEST(KeyDecoder, Table) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<int> codes;
  };
  // When a wait or a control byte cuts a sequence short, what was gathered is dropped but the
  // cutting byte and later bytes still count. So "\x1b[1|C" gives only 'C', and "\x1b[1\nC" gives
  // '\n' then 'C'.
  const Case cases[] = {
      {"plain bytes", "MKmk", {'M', 'K', 'm', 'k'}},
      {"csi arrows", "\x1b[C\x1b[D", {kP, kKeyRight, kP, kKeyLeft}},
      {"ss3 arrows", "\x1bOC\x1bOD", {kP, kKeyRight, kP, kKeyLeft}},
      {"lone esc after a wait", "\x1b|M", {kKeyEscape, 'M'}},
      {"esc at the end of input", "M\x1b", {'M', kKeyEscape}},
      {"two escs", "\x1b\x1b|", {kKeyEscape, kKeyEscape}},
      {"up and down swallowed", "\x1b[A\x1b[B\x1bOA", {}},
      {"modified arrows swallowed", "\x1b[1;5C\x1b[1;2D", {}},
      {"function keys swallowed", "\x1b[15~\x1bOP", {}},
      {"alt with a key swallowed", "\x1bxM", {'M'}},
      {"sequence cut by a wait", "\x1b[1|C", {'C'}},
      {"control byte inside a sequence", "\x1b[1\nC", {'\n', 'C'}},
      {"esc inside a sequence starts anew", "\x1b[1\x1b[C", {kP, kKeyRight}},
      {"high bytes pass", "\xe0M", {224, 'M'}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.input), c.codes) << c.name;
}

TEST(KeyDecoder, MidSequenceWhileAnEscapeIsOpen) {
  KeyDecoder decoder;
  std::deque<int> codes;
  EXPECT_FALSE(decoder.midSequence());
  // 27 is Esc. midSequence stays true through '[' and falls only once 'C' completes the arrow.
  decoder.feed(27, codes);
  EXPECT_TRUE(decoder.midSequence());
  decoder.feed('[', codes);
  EXPECT_TRUE(decoder.midSequence());
  decoder.feed('C', codes);
  EXPECT_FALSE(decoder.midSequence());
}

}  // namespace
