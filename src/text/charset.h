// How an output shows the characters of texts from the run log, and the rule that keeps
// them harmless on a display: a character that the output's character set calls printable
// is shown as it is, and every byte of anything else (a control character, a byte that does
// not decode, a character the display would not print) as one "?", the way `ls` shows
// names on a terminal. Padding then goes by the columns of what is shown, so rows line up.
// Where the output shows UTF-8, the bidirectional controls (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069) are never printable, whatever the character set says:
// on a terminal that reorders text they would turn the rest of a row around.
//
// Files and pipes have no character set: their texts go byte for byte.
#ifndef STANDINGS_TEXT_CHARSET_H_
#define STANDINGS_TEXT_CHARSET_H_

#include <cstddef>
#include <string>
#include <string_view>

class Charset {
 public:
  virtual ~Charset() = default;

  // The first character of a text: its bytes, and the columns it takes when shown; columns
  // kUnprintable when it is not shown as it is.
  struct Glyph {
    size_t bytes;
    int columns;
  };
  static constexpr int kUnprintable = -1;

  // `text` is not empty. ASCII is taken to be ASCII in every character set.
  virtual Glyph next(std::string_view text) const = 0;

  // True when the output shows UTF-8, and so "…" can stand for a cut.
  virtual bool utf8() const = 0;
};

// UTF-8 as the tables of utf8_columns.h measure it, for outputs without a measure of their
// own (the Windows console under the UTF-8 code page): the C0 and C1 controls, DEL, the line
// and paragraph separators, the noncharacters and every byte that does not decode are not
// printable.
class Utf8Charset : public Charset {
 public:
  Glyph next(std::string_view text) const override;
  bool utf8() const override { return true; }
};

// One byte a character and a column, as a legacy code page shows text: only the C0 controls
// and DEL are not printable.
class SingleByteCharset : public Charset {
 public:
  Glyph next(std::string_view text) const override;
  bool utf8() const override { return false; }
};

// Appends `text` as `charset` shows it; returns the columns it takes.
size_t appendShown(const Charset& charset, std::string_view text, std::string& out);

// The columns `text` takes when shown.
size_t shownColumns(const Charset& charset, std::string_view text);

// Appends `text` as shown, cut when it is wider than `columns`: to columns - 1 and a mark of
// the cut ("…" where the output shows UTF-8, "~" elsewhere). A wide character that would
// straddle the cut is left out. Returns the columns appended.
size_t appendShownFitted(const Charset& charset, std::string_view text, size_t columns,
                         std::string& out);

// The length of the longest start of `shown` (a text as appendShown leaves it) that takes
// at most `columns`, its columns stored in `taken`. A wide character that would straddle
// the limit is left out.
size_t fittingBytes(const Charset& charset, std::string_view shown, size_t columns, size_t& taken);

// The directional formatting characters: the Arabic letter mark, the left-to-right and
// right-to-left marks, the embeddings and overrides, the isolates. A terminal that applies
// the bidirectional algorithm lets one reorder the rest of its line: a name ending in U+202E
// mirrors its row, and a penalty of 50 reads 05.
bool isBidiControl(char32_t code);

#endif  // STANDINGS_TEXT_CHARSET_H_
