#include "export/json_export.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "export/export_texts.h"
#include "export/output_chunks.h"
#include "text/charset.h"
#include "text/utf8_columns.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, char32_t code) {
  out.append("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHexDigits[(code >> shift) & 0xF]);
}

// Characters that are valid in a JSON string as they are but do harm where the text is
// shown or pasted: C1 controls (a terminal takes U+009B for ESC [), the bidirectional
// controls, and the line and paragraph separators, which end a line in JavaScript.
bool escapedAbove127(char32_t code) {
  return code <= 0x9F || code == 0x2028 || code == 0x2029 || isBidiControl(code);
}

void appendEscaped(std::string& out, std::string_view valid) {
  while (!valid.empty()) {
    const char c = valid[0];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      char32_t code = 0;
      // `valid` decodes whole; a byte that did not would go as it is, one at a time.
      const size_t length = std::max<size_t>(decodeUtf8(valid, code), 1);
      if (length > 1 && escapedAbove127(code)) {
        appendUnicodeEscape(out, code);
      } else {
        out.append(valid.data(), length);
      }
      valid.remove_prefix(length);
      continue;
    }
    valid.remove_prefix(1);
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          appendUnicodeEscape(out, byte);
        } else {
          out.push_back(c);
        }
    }
  }
}

// A problem's entry, built in place: a large contest has millions of them, and an append
// per piece would be most of the writing time.
class ProblemEntry {
 public:
  ProblemEntry(const Cell& cell, bool first) {
    const bool solved = cell.solved == 1;
    if (solved) {
      put("{\"solved\":true,\"minute\":");
      number(cell.acceptMinute);
    } else {
      put("{\"solved\":false,\"minute\":null");
    }
    put(",\"rejections\":");
    number(cell.rejectCount);
    if (first) {
      put(",\"firstToSolve\":true}");
    } else {
      put(",\"firstToSolve\":false}");
    }
  }
  std::string_view text() const { return std::string_view(text_, length_); }

 private:
  template <size_t N>
  void put(const char (&literal)[N]) {
    std::memcpy(text_ + length_, literal, N - 1);
    length_ += N - 1;
  }
  void number(int32_t value) {
    length_ = static_cast<size_t>(std::to_chars(text_ + length_, text_ + sizeof text_, value).ptr -
                                  text_);
  }
  char text_[96];  // the longest entry, with two numbers of eleven characters, is 82
  size_t length_ = 0;
};

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  bool plain = true;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    out.append(text);
  } else {
    std::string valid;
    appendValidUtf8(valid, text);
    appendEscaped(out, valid);
  }
  out.push_back('"');
}

void writeJson(const Contest& contest, const Standings& standings, std::ostream& out) {
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  OutputChunks chunks(out);
  std::string& text = chunks.text();
  text.append("{\"title\":");
  appendJsonString(text, contest.contestName);
  text.append(",\"lengthMinutes\":");
  appendNumber(text, lengthMinutes(contest));
  text.append(",\n\"moment\":{\"minute\":");
  appendNumber(text, standings.shownMinute);
  text.append(",\"runs\":");
  appendNumber(text, standings.cursor);
  text.append("},\n\"problems\":[");
  for (size_t p = 0; p < problems; ++p) {
    if (p != 0) text.push_back(',');
    text.append("{\"label\":");
    appendJsonString(text, problemLabel(contest, static_cast<int32_t>(p)));
    text.push_back('}');
    chunks.lineDone();
  }
  text.append("],\n\"rows\":[");
  bool firstRow = true;
  for (size_t i = 0; i < standings.rows.size(); ++i) {
    prefetchRowAhead(contest, standings, i);
    const StandingsRow& row = standings.rows[i];
    if (!chunks.good()) return;
    text.append(firstRow ? "\n" : ",\n");
    firstRow = false;
    text.append("{\"rank\":");
    appendNumber(text, row.rank);
    text.append(",\"team\":");
    appendJsonString(text, contest.teams[row.team].name);
    text.append(",\"solved\":");
    appendNumber(text, row.solvedCount);
    text.append(",\"penalty\":");
    appendNumber(text, row.penalty);
    text.append(",\"problems\":[");
    const Cell* cells = standings.cellsOf(row.team);
    for (size_t p = 0; p < problems; ++p) {
      if (p != 0) text.push_back(',');
      text.append(ProblemEntry(cells[p], firstToSolve(standings, row.team, static_cast<int32_t>(p)))
                      .text());
    }
    text.append("]}");
    chunks.lineDone();
  }
  text.append("]}\n");
  chunks.finish();
}
