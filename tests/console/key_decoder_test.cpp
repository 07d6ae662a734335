/*
 * Drives KeyDecoder byte by byte and checks the Keys it appends to a deque. The input covers
 * terminal escape sequences (CSI and SS3) and a lone Esc, which only pause() settles. It also
 * covers Windows-console prefix pairs (0xE0 or a zero byte, then a code) and UTF-8 characters.
 * Broken, cut or meaningless input must turn into kUnknown or into nothing, never into a wrong
 * key. Most tests go through decode() and case tables checked by expectDecoded().
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "key_printer.h"

namespace {

// Feeds `input`, where '|' stands for the short wait passing with no byte, then the end of
// the input.
std::vector<Key> decode(const std::string& input) {
  KeyDecoder decoder;
  std::deque<Key> keys;
  for (char c : input) {
    if (c == '|') {
      decoder.pause(keys);
    } else {
      decoder.feed(static_cast<unsigned char>(c), keys);
    }
  }
  // The decoder has no separate end-of-input call; a last pause() flushes what is pending. It
  // turns a trailing Esc into kEsc, a cut character into kUnknown, and drops a trailing prefix.
  decoder.pause(keys);
  return std::vector<Key>(keys.begin(), keys.end());
}

constexpr Key kRight = Key::named(KeyName::kRight);
constexpr Key kLeft = Key::named(KeyName::kLeft);
constexpr Key kUp = Key::named(KeyName::kUp);
constexpr Key kDown = Key::named(KeyName::kDown);
constexpr Key kHome = Key::named(KeyName::kHome);
constexpr Key kEnd = Key::named(KeyName::kEnd);
constexpr Key kEsc = Key::named(KeyName::kEscape);
constexpr Key kEnter = Key::named(KeyName::kEnter);
constexpr Key kBackspace = Key::named(KeyName::kBackspace);
constexpr Key kUnknown = Key::named(KeyName::kUnknown);

Key typed(char32_t c) { return Key::typed(c); }

struct Case {
  const char* name;
  std::string input;
  std::vector<Key> keys;
};

// Taking the array by reference lets each table stay a plain array with its size deduced. Each
// failure is reported under its case name.
template <size_t N>
void expectDecoded(const Case (&cases)[N]) {
  for (const Case& c : cases) EXPECT_EQ(decode(c.input), c.keys) << c.name;
}

// What a terminal sends, its lone Esc told by the wait ('|') or the end.
TEST(KeyDecoder, TerminalSequences) {
  // Some rules traced in the table: after Esc, any other byte such as 'x' drops both bytes, and
  // the next byte decodes afresh. A control byte ends a CSI sequence and is decoded itself ("\n"
  // gives kEnter), but after SS3 it is dropped. A new Esc abandons the open sequence.
  const Case cases[] = {
      {"plain bytes",
       "MKmkGO",
       {typed('M'), typed('K'), typed('m'), typed('k'), typed('G'), typed('O')}},
      {"csi arrows", "\x1b[C\x1b[D\x1b[A\x1b[B", {kRight, kLeft, kUp, kDown}},
      {"ss3 arrows", "\x1bOC\x1bOD\x1bOA\x1bOB", {kRight, kLeft, kUp, kDown}},
      {"home", "\x1b[H\x1bOH\x1b[1~\x1b[7~", {kHome, kHome, kHome, kHome}},
      {"end", "\x1b[F\x1bOF\x1b[4~\x1b[8~", {kEnd, kEnd, kEnd, kEnd}},
      {"page up and down",
       "\x1b[5~\x1b[6~",
       {Key::named(KeyName::kPageUp), Key::named(KeyName::kPageDown)}},
      {"shift with page up and down",
       "\x1b[5;2~\x1b[6;2~",
       {Key::named(KeyName::kShiftPageUp), Key::named(KeyName::kShiftPageDown)}},
      {"f1", "\x1bOP\x1b[11~", {Key::named(KeyName::kF1), Key::named(KeyName::kF1)}},
      {"ctrl arrows",
       "\x1b[1;5C\x1b[1;5D",
       {Key::named(KeyName::kCtrlRight), Key::named(KeyName::kCtrlLeft)}},
      {"shift arrows do what ctrl arrows do",
       "\x1b[1;2C\x1b[1;2D",
       {Key::named(KeyName::kCtrlRight), Key::named(KeyName::kCtrlLeft)}},
      {"ctrl home and end",
       "\x1b[1;5H\x1b[1;5F",
       {Key::named(KeyName::kCtrlHome), Key::named(KeyName::kCtrlEnd)}},
      {"lone esc after a wait", "\x1b|M", {kEsc, typed('M')}},
      {"esc at the end of input", "M\x1b", {typed('M'), kEsc}},
      {"two escs", "\x1b\x1b|", {kEsc, kEsc}},
      {"esc, a wait, then what looks like the rest of a sequence",
       "\x1b|[C",
       {kEsc, typed('['), typed('C')}},
      // Keys of no meaning here, with their modifiers and parameters, go whole.
      {"other modified keys swallowed", "\x1b[1;3C\x1b[1;5A\x1b[1;2H\x1b[5;5~\x1b[11;5C", {}},
      {"other function keys swallowed", "\x1b[15~\x1bOQ\x1b[2~\x1b[3~\x1b[12~", {}},
      {"other finals swallowed", "\x1b[E\x1b[Z\x1bOM\x1b[K", {}},
      {"long parameters swallowed", "\x1b[1;5;5;5;5;5C\x1b[111111111~", {}},
      {"alt with a key swallowed", "\x1bxM", {typed('M')}},
      {"sequence cut by a wait", "\x1b[1|C", {typed('C')}},
      {"control byte inside a sequence", "\x1b[1\nC", {kEnter, typed('C')}},
      {"control byte after ss3 swallowed", "\x1bO\nC", {typed('C')}},
      {"esc inside a sequence starts anew", "\x1b[1\x1b[C", {kRight}},
      {"esc after ss3 starts anew", "\x1bO\x1b[D", {kLeft}},
      {"enter, backspace and other control characters",
       std::string("\r\n\x7f\x08\x15\t", 6),
       {kEnter, kEnter, kBackspace, kBackspace, typed(0x15), typed('\t')}},
  };
  expectDecoded(cases);
}

// midSequence() is true only while an escape sequence is open, from the Esc to its final byte.
TEST(KeyDecoder, MidSequenceWhileAnEscapeIsOpen) {
  KeyDecoder decoder;
  std::deque<Key> keys;
  EXPECT_FALSE(decoder.midSequence());
  decoder.feed(27, keys);
  EXPECT_TRUE(decoder.midSequence());
  decoder.feed('[', keys);
  EXPECT_TRUE(decoder.midSequence());
  decoder.feed('C', keys);
  EXPECT_FALSE(decoder.midSequence());
  // A character or a prefix under way is no reason to wait briefly.
  decoder.feed(0xD0, keys);
  EXPECT_FALSE(decoder.midSequence());
  decoder.feed(0x9C, keys);
  decoder.feed(0xE0, keys);
  EXPECT_FALSE(decoder.midSequence());
  EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), (std::vector<Key>{kRight, typed(0x41C)}));
}

// The pairs of the Windows console's key read, as scripts send them through a pipe.
TEST(KeyDecoder, PrefixPairs) {
  struct Pair {
    unsigned char code;
    KeyName name;
  };
  // Each code is tried after both prefixes. A code with no key here still yields one kUnknown
  // rather than nothing, as do the space and 'M' + 32.
  const Pair pairs[] = {
      {77, KeyName::kRight},      {75, KeyName::kLeft},
      {71, KeyName::kHome},       {79, KeyName::kEnd},
      {72, KeyName::kUp},         {80, KeyName::kDown},
      {73, KeyName::kPageUp},     {81, KeyName::kPageDown},
      {116, KeyName::kCtrlRight}, {115, KeyName::kCtrlLeft},
      {119, KeyName::kCtrlHome},  {117, KeyName::kCtrlEnd},
      {82, KeyName::kUnknown},  // Insert: not a key of ours
      {59, KeyName::kUnknown},  // F1 as the console's key read gives it
      {' ', KeyName::kUnknown},   {'M' + 32, KeyName::kUnknown},
  };
  for (const Pair& pair : pairs) {
    // The zero byte works as a prefix because the input is built from chars, not from a C string
    // that would end at it.
    for (char prefix : {'\xe0', '\0'}) {
      const std::string input{prefix, static_cast<char>(pair.code)};
      EXPECT_EQ(decode(input), std::vector<Key>{Key::named(pair.name)})
          << "prefix " << int{static_cast<unsigned char>(prefix)} << ", code " << int{pair.code};
      // The same code without a prefix is a character.
      EXPECT_EQ(decode(input.substr(1)), std::vector<Key>{characterKey(pair.code)});
    }
  }
}

// Several inputs use the length-taking std::string constructor so that their zero bytes survive. A
// prefix followed by Esc or another prefix gives way to it. Because 0xE0 is also a three-byte
// UTF-8 lead, a following byte from 0xA0 to 0xBF continues a character instead of naming a key. In
// "\xd0|\x9c" the wait ends the cut character as kUnknown, and the now-stray continuation is a
// second kUnknown.
TEST(KeyDecoder, PipeBytes) {
  const Case cases[] = {
      {"a prefix, then esc", "\xe0\x1b", {kEsc}},
      {"the keypad prefix, then esc", std::string("\0\x1b|M", 4), {kEsc, typed('M')}},
      {"a prefix, then another: the second counts", "\xe0\xe0M", {kRight}},
      {"the keypad prefix after the other", std::string("\xe0\0K", 3), {kLeft}},
      {"the other prefix after the keypad's", std::string("\0\xe0G", 3), {kHome}},
      {"a prefix, then the key of a sequence", "\xe0\x1b[D", {kLeft}},
      {"a prefix only changes the code after it", "\xe0GG", {kHome, typed('G')}},
      {"a prefix at the end is nothing", "M\xe0", {typed('M')}},
      {"a prefix, then a byte from 128 up", "\xe0\x80M", {kUnknown, typed('M')}},
      {"a prefix before a byte from 0xa0 to 0xbf begins a character",
       "\xe0\xa4\x85",
       {typed(0x905)}},
      {"two-byte character", "\xd0\x9cM", {typed(0x41C), typed('M')}},
      {"three-byte character", "\xe6\x9d\xb1", {typed(0x6771)}},
      {"four-byte character", "\xf0\x9f\x98\x80", {typed(0x1F600)}},
      {"a character between keys", "\x1b[C\xc3\xa9\x1b[D", {kRight, typed(0xE9), kLeft}},
      {"stray continuation", "\x80\xbfM", {kUnknown, kUnknown, typed('M')}},
      {"bytes that begin no character",
       "\xc0\xc1\xf5\xff",
       {kUnknown, kUnknown, kUnknown, kUnknown}},
      {"a character cut by another byte", "\xd0M", {kUnknown, typed('M')}},
      {"a character cut by a prefix pair", "\xe6\x9d\xe0M", {kUnknown, kRight}},
      {"a character cut by a sequence", "\xd0\x1b[C", {kUnknown, kRight}},
      {"a character cut by the end", "\xe6\x9d", {kUnknown}},
      {"a character cut by a wait", "\xd0|\x9c", {kUnknown, kUnknown}},
      {"a surrogate is no character", "\xed\xa0\x80", {kUnknown}},
      {"an overlong form is no character", "\xf0\x80\x80\x80", {kUnknown}},
      {"past U+10FFFF is no character", "\xf4\x90\x80\x80", {kUnknown}},
  };
  expectDecoded(cases);
}

}  // namespace
