#include "text/charset.h"

#include "text/utf8_columns.h"

namespace {

constexpr std::string_view kUtf8Ellipsis = "\xe2\x80\xa6";  // U+2026

bool printableAscii(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

// Characters that a UTF-8 display shows as nothing, or breaks the line at, though they are
// no controls of C0 or C1.
bool invisibleOnUtf8(char32_t code) {
  const bool separator = code == 0x2028 || code == 0x2029;
  const bool nonCharacter = (code & 0xFFFE) == 0xFFFE || (code >= 0xFDD0 && code <= 0xFDEF);
  return separator || nonCharacter;
}

// The first glyph of `text` (not empty) by `charset`, with the rules that hold for every
// character set on top of its own.
Charset::Glyph glyphOf(const Charset& charset, std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (printableAscii(lead)) return {1, 1};
  Charset::Glyph glyph = charset.next(text);
  if (glyph.bytes == 0 || glyph.bytes > text.size()) return {1, Charset::kUnprintable};
  // The C library and most terminals call the bidirectional controls printable, with no
  // width; they are masked whatever a character set says. Each is encoded with a lead byte
  // of 0xD8 or 0xE2.
  if (glyph.columns != Charset::kUnprintable && (lead == 0xD8 || lead == 0xE2) && charset.utf8()) {
    char32_t code = 0;
    if (decodeUtf8(text.substr(0, glyph.bytes), code) == glyph.bytes && isBidiControl(code)) {
      glyph.columns = Charset::kUnprintable;
    }
  }
  return glyph;
}

template <class PerGlyph>
void forEachGlyph(const Charset& charset, std::string_view text, PerGlyph perGlyph) {
  while (!text.empty()) {
    const Charset::Glyph glyph = glyphOf(charset, text);
    if (!perGlyph(text.substr(0, glyph.bytes), glyph.columns)) return;
    text.remove_prefix(glyph.bytes);
  }
}

}  // namespace

Charset::Glyph Utf8Charset::next(std::string_view text) const {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {1, printableAscii(lead) ? 1 : kUnprintable};
  char32_t code = 0;
  const size_t length = decodeUtf8(text, code);
  if (length == 0) return {1, kUnprintable};
  if (code <= 0x9F || invisibleOnUtf8(code)) return {length, kUnprintable};
  return {length, utf8CharacterColumns(code)};
}

Charset::Glyph SingleByteCharset::next(std::string_view text) const {
  const auto byte = static_cast<unsigned char>(text[0]);
  return {1, byte < 0x20 || byte == 0x7F ? kUnprintable : 1};
}

size_t appendShown(const Charset& charset, std::string_view text, std::string& out) {
  size_t columns = 0;
  forEachGlyph(charset, text, [&](std::string_view bytes, int glyphColumns) {
    if (glyphColumns == Charset::kUnprintable) {
      out.append(bytes.size(), '?');
      columns += bytes.size();
    } else {
      out.append(bytes);
      columns += static_cast<size_t>(glyphColumns);
    }
    return true;
  });
  return columns;
}

size_t shownColumns(const Charset& charset, std::string_view text) {
  size_t columns = 0;
  forEachGlyph(charset, text, [&](std::string_view bytes, int glyphColumns) {
    columns +=
        glyphColumns == Charset::kUnprintable ? bytes.size() : static_cast<size_t>(glyphColumns);
    return true;
  });
  return columns;
}

size_t appendShownFitted(const Charset& charset, std::string_view text, size_t columns,
                         std::string& out) {
  const size_t before = out.size();
  const size_t whole = appendShown(charset, text, out);
  if (whole <= columns) return whole;
  if (columns == 0) {
    out.resize(before);
    return 0;
  }
  size_t taken = 0;
  const std::string_view shown(out.data() + before, out.size() - before);
  out.resize(before + fittingBytes(charset, shown, columns - 1, taken));
  out.append(charset.utf8() ? kUtf8Ellipsis : "~");
  return taken + 1;
}

size_t fittingBytes(const Charset& charset, std::string_view shown, size_t columns, size_t& taken) {
  size_t bytes = 0;
  taken = 0;
  forEachGlyph(charset, shown, [&](std::string_view glyphBytes, int glyphColumns) {
    // A shown text holds only printable characters and "?"; anything else counts its bytes.
    const size_t width = glyphColumns == Charset::kUnprintable ? glyphBytes.size()
                                                               : static_cast<size_t>(glyphColumns);
    if (taken + width > columns) return false;
    taken += width;
    bytes += glyphBytes.size();
    return true;
  });
  return bytes;
}

bool isBidiControl(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}
