/*
 * Folds UTF-8 text in one pass: ASCII letters are lowered on the spot, while decoded non-ASCII
 * characters gather into a run that flush hands to the platform's foldCharacters in one call and
 * re-encodes. A run is flushed before any ASCII or undecodable byte is copied, so the output keeps
 * the input's order.
 */
#include "text/case_fold.h"

#include "text/utf8_columns.h"

namespace {

void flush(std::u32string& characters, std::string& out) {
  if (characters.empty()) return;
  foldCharacters(characters);
  for (const char32_t code : characters) appendUtf8(code, out);
  characters.clear();
}

}  // namespace

std::string foldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The characters beyond ASCII go to the platform a run at a time: most names are ASCII.
  std::u32string characters;
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) {
      flush(characters, out);
      out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a')
                                               : static_cast<char>(byte));
      text.remove_prefix(1);
      continue;
    }
    char32_t code = 0;
    const size_t length = decodeUtf8(text, code);
    // A byte that starts no well-formed character is copied alone and the scan moves one byte on,
    // so the next byte may still begin a character.
    if (length == 0) {
      flush(characters, out);
      out.push_back(static_cast<char>(byte));
      text.remove_prefix(1);
      continue;
    }
    characters.push_back(code);
    text.remove_prefix(length);
  }
  // Without this flush a text ending in non-ASCII characters would lose them.
  flush(characters, out);
  return out;
}

bool containsFolded(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  return foldCase(text).find(foldCase(part)) != std::string::npos;
}
