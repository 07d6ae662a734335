#include "export/json_export.h"

#include <algorithm>

#include "export/export_texts.h"
#include "export/output_chunks.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendEscaped(std::string& out, std::string_view valid) {
  for (char c : valid) {
    const auto byte = static_cast<unsigned char>(c);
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
        if (byte < 0x20) {
          out.append("\\u00");
          out.push_back(kHexDigits[byte >> 4]);
          out.push_back(kHexDigits[byte & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
}

void appendBool(std::string& out, bool value) { out.append(value ? "true" : "false"); }

void appendProblem(std::string& out, const Cell& cell, bool first) {
  const bool solved = cell.solved == 1;
  out.append("{\"solved\":");
  appendBool(out, solved);
  out.append(",\"minute\":");
  if (solved) {
    appendNumber(out, cell.acceptMinute);
  } else {
    out.append("null");
  }
  out.append(",\"rejections\":");
  appendNumber(out, cell.rejectCount);
  out.append(",\"firstToSolve\":");
  appendBool(out, first);
  out.push_back('}');
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  bool plain = true;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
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
  for (const StandingsRow& row : standings.rows) {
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
      appendProblem(text, cells[p], firstToSolve(standings, row.team, static_cast<int32_t>(p)));
    }
    text.append("]}");
    chunks.lineDone();
  }
  text.append("]}\n");
  chunks.finish();
}
