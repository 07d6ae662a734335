#include "app/message_text.h"

#include "text/charset.h"
#include "text/utf8_columns.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendOctal(unsigned char byte, std::string& out) {
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

void appendHexByte(unsigned char byte, std::string& out) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 15];
}

void appendCodePoint(char32_t code, std::string& out) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code >> shift) & 15];
}

// Characters past ASCII that a terminal acts on rather than shows: the C1 controls (U+009B
// starts a control sequence on some), the bidirectional controls (they reorder the rest of
// the line) and the separators (some break the line there).
bool actedOn(char32_t code) {
  return code <= 0x9F || isBidiControl(code) || code == 0x2028 || code == 0x2029;
}

}  // namespace

std::string messageText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead >= 0x20 && lead < 0x7F) {
      out += text[0];
      text.remove_prefix(1);
      continue;
    }
    if (lead < 0x80) {
      switch (lead) {
        case '\n':
          out += "\\n";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\r':
          out += "\\r";
          break;
        default:
          appendOctal(lead, out);
      }
      text.remove_prefix(1);
      continue;
    }
    char32_t code = 0;
    const size_t length = decodeUtf8(text, code);
    if (length == 0) {
      appendHexByte(lead, out);
      text.remove_prefix(1);
    } else {
      if (actedOn(code)) {
        appendCodePoint(code, out);
      } else {
        out.append(text.substr(0, length));
      }
      text.remove_prefix(length);
    }
  }
  return out;
}
