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
      decoder.pause(codes);
    } else {
      decoder.feed(static_cast<unsigned char>(c), codes);
    }
  }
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
  const Case cases[] = {
      {"plain bytes", "MKmkGO", {'M', 'K', 'm', 'k', 'G', 'O'}},
      {"csi arrows",
       "\x1b[C\x1b[D\x1b[A\x1b[B",
       {kP, kKeyRight, kP, kKeyLeft, kP, kKeyUp, kP, kKeyDown}},
      {"ss3 arrows",
       "\x1bOC\x1bOD\x1bOA\x1bOB",
       {kP, kKeyRight, kP, kKeyLeft, kP, kKeyUp, kP, kKeyDown}},
      {"home",
       "\x1b[H\x1bOH\x1b[1~\x1b[7~",
       {kP, kKeyHome, kP, kKeyHome, kP, kKeyHome, kP, kKeyHome}},
      {"end", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {kP, kKeyEnd, kP, kKeyEnd, kP, kKeyEnd, kP, kKeyEnd}},
      {"page up and down", "\x1b[5~\x1b[6~", {kP, kKeyPageUp, kP, kKeyPageDown}},
      {"ctrl arrows", "\x1b[1;5C\x1b[1;5D", {kP, kKeyCtrlRight, kP, kKeyCtrlLeft}},
      {"shift arrows do what ctrl arrows do",
       "\x1b[1;2C\x1b[1;2D",
       {kP, kKeyCtrlRight, kP, kKeyCtrlLeft}},
      {"ctrl home and end", "\x1b[1;5H\x1b[1;5F", {kP, kKeyCtrlHome, kP, kKeyCtrlEnd}},
      {"lone esc after a wait", "\x1b|M", {kKeyEscape, 'M'}},
      {"esc at the end of input", "M\x1b", {'M', kKeyEscape}},
      {"two escs", "\x1b\x1b|", {kKeyEscape, kKeyEscape}},
      // Keys of no meaning here, with their modifiers and parameters, go whole.
      {"other modified keys swallowed", "\x1b[1;3C\x1b[1;5A\x1b[1;2H\x1b[5;5~\x1b[11;5C", {}},
      {"function keys swallowed", "\x1b[15~\x1bOP\x1b[2~\x1b[3~", {}},
      {"other finals swallowed", "\x1b[E\x1b[Z\x1bOM\x1b[K", {}},
      {"long parameters swallowed", "\x1b[1;5;5;5;5;5C\x1b[111111111~", {}},
      {"alt with a key swallowed", "\x1bxM", {'M'}},
      {"sequence cut by a wait", "\x1b[1|C", {'C'}},
      {"control byte inside a sequence", "\x1b[1\nC", {'\n', 'C'}},
      {"esc inside a sequence starts anew", "\x1b[1\x1b[C", {kP, kKeyRight}},
      {"esc after ss3 starts anew", "\x1bO\x1b[D", {kP, kKeyLeft}},
      {"high bytes pass", "\xe0M", {224, 'M'}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.input), c.codes) << c.name;
}

TEST(KeyDecoder, MidSequenceWhileAnEscapeIsOpen) {
  KeyDecoder decoder;
  std::deque<int> codes;
  EXPECT_FALSE(decoder.midSequence());
  decoder.feed(27, codes);
  EXPECT_TRUE(decoder.midSequence());
  decoder.feed('[', codes);
  EXPECT_TRUE(decoder.midSequence());
  decoder.feed('C', codes);
  EXPECT_FALSE(decoder.midSequence());
}

}  // namespace
