#include "export/markup_text.h"

#include "text/utf8_columns.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// What XML 1.0 allows in a document, and HTML without a parse error: no C0 controls but
// tab and the line ends, no DEL or C1 controls, no noncharacters.
bool allowedInMarkup(char32_t code) {
  if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
  if (code >= 0x7F && code <= 0x9F) return false;
  if (code >= 0xFDD0 && code <= 0xFDEF) return false;
  return (code & 0xFFFE) != 0xFFFE;
}

}  // namespace

void appendMarkupText(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const char c = text[0];
    char32_t code = 0;
    size_t length = 1;
    if (static_cast<unsigned char>(c) < 0x80) {
      code = static_cast<unsigned char>(c);
    } else {
      length = decodeUtf8(text, code);
      if (length == 0) {
        out.append(kReplacement);
        text.remove_prefix(1);
        continue;
      }
    }
    if (!allowedInMarkup(code)) {
      out.append(kReplacement);
    } else if (c == '&') {
      out.append("&amp;");
    } else if (c == '<') {
      out.append("&lt;");
    } else if (c == '>') {
      out.append("&gt;");
    } else if (c == '"') {
      out.append("&quot;");
    } else if (c == '\'') {
      out.append("&#39;");
    } else {
      out.append(text.data(), length);
    }
    text.remove_prefix(length);
  }
}
