// What the export tests read their outputs with: lines, and the display columns of UTF-8
// text counted here by a rule of their own (East Asian wide ranges 2, else 1), not the
// program's.
#ifndef STANDINGS_TESTS_EXPORT_TEST_TEXT_H_
#define STANDINGS_TESTS_EXPORT_TEST_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> splitLines(std::string_view text, std::string_view end = "\n") {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t at = text.find(end);
    lines.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + end.size());
  }
  return lines;
}

inline size_t displayColumns(std::string_view text) {
  size_t columns = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t code = lead;
    size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      code = lead & 0x1F;
    }
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                      (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                      (code >= 0xFF00 && code <= 0xFF60);
    columns += wide ? 2 : 1;
    i += length;
  }
  return columns;
}

#endif  // STANDINGS_TESTS_EXPORT_TEST_TEXT_H_
