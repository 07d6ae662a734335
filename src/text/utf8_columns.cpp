#include "text/utf8_columns.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// The main ranges only, sorted and apart: enough to line up names in the common scripts.
// Checked before kWide, so a mark inside a wide block still counts 0.
constexpr CodeRange kZeroWidth[] = {
    {0x0300, 0x036F},    // combining diacritical marks
    {0x0483, 0x0489},    // Cyrillic combining marks
    {0x0591, 0x05BD},    // Hebrew points and accents
    {0x05BF, 0x05BF},    // Hebrew rafe
    {0x05C1, 0x05C2},    // Hebrew shin and sin dots
    {0x05C4, 0x05C5},    // Hebrew upper and lower dots
    {0x05C7, 0x05C7},    // Hebrew qamats qatan
    {0x0610, 0x061A},    // Arabic honorifics
    {0x064B, 0x065F},    // Arabic vowel marks
    {0x0670, 0x0670},    // Arabic superscript alef
    {0x06D6, 0x06DC},    // Arabic Quranic marks
    {0x06DF, 0x06E4},    // Arabic Quranic marks
    {0x06E7, 0x06E8},    // Arabic Quranic marks
    {0x06EA, 0x06ED},    // Arabic Quranic marks
    {0x0711, 0x0711},    // Syriac superscript alaph
    {0x0730, 0x074A},    // Syriac vowels
    {0x07A6, 0x07B0},    // Thaana vowels
    {0x07EB, 0x07F3},    // NKo tones
    {0x0900, 0x0902},    // Devanagari nasal signs
    {0x093A, 0x093A},    // Devanagari vowel sign oe
    {0x093C, 0x093C},    // Devanagari nukta
    {0x0941, 0x0948},    // Devanagari vowel signs below and above
    {0x094D, 0x094D},    // Devanagari virama
    {0x0951, 0x0957},    // Devanagari stress signs
    {0x0962, 0x0963},    // Devanagari vocalic vowel signs
    {0x0981, 0x0981},    // Bengali candrabindu
    {0x09BC, 0x09BC},    // Bengali nukta
    {0x09C1, 0x09C4},    // Bengali vowel signs below
    {0x09CD, 0x09CD},    // Bengali virama
    {0x09E2, 0x09E3},    // Bengali vocalic vowel signs
    {0x0E31, 0x0E31},    // Thai mai han-akat
    {0x0E34, 0x0E3A},    // Thai vowels above and below
    {0x0E47, 0x0E4E},    // Thai tone marks
    {0x1160, 0x11FF},    // Hangul medial vowels and final consonants
    {0x1AB0, 0x1AFF},    // combining diacritical marks extended
    {0x1DC0, 0x1DFF},    // combining diacritical marks supplement
    {0x200B, 0x200F},    // zero width space and joiners, direction marks
    {0x202A, 0x202E},    // direction embeddings and overrides
    {0x2060, 0x2064},    // word joiner and invisible operators
    {0x20D0, 0x20FF},    // combining marks for symbols
    {0x302A, 0x302D},    // ideographic tone marks
    {0x3099, 0x309A},    // combining kana voicing marks
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFE20, 0xFE2F},    // combining half marks
    {0xFEFF, 0xFEFF},    // zero width no-break space
    {0xE0001, 0xE0001},  // language tag
    {0xE0020, 0xE007F},  // tag characters
    {0xE0100, 0xE01EF},  // variation selectors supplement
};

constexpr CodeRange kWide[] = {
    {0x1100, 0x115F},    // Hangul initial consonants
    {0x2E80, 0x303E},    // CJK radicals, Kangxi radicals, CJK symbols and punctuation
    {0x3041, 0x33FF},    // kana, Bopomofo, Hangul compatibility jamo, CJK compatibility
    {0x3400, 0x4DBF},    // CJK unified ideographs extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xA960, 0xA97F},    // Hangul jamo extended A
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE10, 0xFE19},    // vertical forms
    {0xFE30, 0xFE6F},    // CJK compatibility forms, small form variants
    {0xFF00, 0xFF60},    // fullwidth forms
    {0xFFE0, 0xFFE6},    // fullwidth signs
    {0x1F300, 0x1F64F},  // pictographs and emoticons
    {0x1F680, 0x1F6FF},  // transport and map symbols
    {0x1F900, 0x1F9FF},  // supplemental pictographs
    {0x20000, 0x2FFFD},  // CJK ideographs, supplementary plane
    {0x30000, 0x3FFFD},  // CJK ideographs, tertiary plane
};

template <size_t N>
bool contains(const CodeRange (&ranges)[N], char32_t code) {
  // The first range that ends at or after `code` is the only one that can hold it.
  const CodeRange* range = std::lower_bound(
      std::begin(ranges), std::end(ranges), code,
      [](const CodeRange& candidate, char32_t value) { return candidate.last < value; });
  return range != std::end(ranges) && range->first <= code;
}

}  // namespace

int utf8CharacterColumns(char32_t code) {
  if (contains(kZeroWidth, code)) return 0;
  if (contains(kWide, code)) return 2;
  return 1;
}

size_t decodeUtf8(std::string_view text, char32_t& code) {
  if (text.empty()) return 0;
  auto byteAt = [text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byteAt(0);
  size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {  // C0 and C1 could only start overlong forms
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byteAt(i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byteAt(i) & 0x3Fu);
  }
  constexpr char32_t kShortestForm[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < kShortestForm[length];
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

void appendUtf8(char32_t code, std::string& out) {
  auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}
