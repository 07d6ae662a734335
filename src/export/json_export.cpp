/*
 * Writes the standings as one JSON object into an OutputChunks buffer. writeJson writes the title,
 * the moment, the progress when the feed's reach is known, and the problem labels itself. It then
 * hands the rows to writeRows with a JsonRows format, whose beginRow, cell and endRow write each
 * row's fields, its problem entries and its awards. Every contest text goes through
 * appendJsonString. Problem entries are written in place into scratch room, so longestCell must
 * bound what cell writes. Once the stream has failed, nothing more is appended or handed over.
 */
#include "export/json_export.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "export/export_texts.h"
#include "export/output_chunks.h"
#include "export/row_loop.h"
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
  // Only characters decoded from two or more bytes reach here, so the first test covers just the
  // C1 range 0x80 to 0x9F.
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

// Copies a string literal without its terminating NUL and returns the new end; N counts that NUL,
// so "ab" copies 2 bytes.
template <size_t N>
char* put(char* at, const char (&literal)[N]) {
  std::memcpy(at, literal, N - 1);
  return at + N - 1;
}

// Eleven characters hold any int32_t in decimal, "-2147483648" being the longest, so the returned
// pointer is always the end of the digits.
char* putNumber(char* at, int32_t value) { return std::to_chars(at, at + 11, value).ptr; }

// kGroupWinner leaves the switch and takes the final return, and so does any value the cases do
// not name.
std::string_view awardKind(AwardKind kind) {
  switch (kind) {
    case AwardKind::kBronze:
      return "bronze-medal";
    case AwardKind::kSilver:
      return "silver-medal";
    case AwardKind::kGold:
      return "gold-medal";
    case AwardKind::kWinner:
      return "winner";
    case AwardKind::kFirstToSolve:
      return "first-to-solve";
    case AwardKind::kGroupWinner:
      break;
  }
  return "group-winner";
}

// A null pointer writes JSON null rather than an empty string, which is how a team without an
// organisation or country shows.
void appendOptionalString(std::string& out, const std::string* text) {
  if (text == nullptr) {
    out.append("null");
  } else {
    appendJsonString(out, *text);
  }
}

// A row: an object with its rank, team (and organisation) and totals, its possible ranks, an
// entry per problem, and its awards.
struct JsonRows {
  const Contest& contest;
  const BoardFacts& facts;
  bool organizations;
  const AwardsByTeam* awards;

  // The longest entry, with three numbers of eleven characters and a comma before it: 105.
  size_t longestCell() const { return 128; }

  void beginRow(std::string& text, const BoardRow& row) {
    // The first row opens with a newline alone and every later one with ",\n", so the rows array
    // never has a trailing comma.
    text.append(row.index == 0 ? "\n" : ",\n");
    text.append("{\"rank\":");
    appendNumber(text, row.row.rank);
    text.append(",\"team\":");
    appendJsonString(text, row.team.name);
    // Both fields are written for every row once the contest names any organisation; a country
    // that is empty is written as null.
    if (organizations) {
      const Organization* organization = contest.organizationOf(row.row.team);
      text.append(",\"organization\":");
      appendOptionalString(text, organization != nullptr ? &organization->name : nullptr);
      text.append(",\"country\":");
      appendOptionalString(text, organization != nullptr && !organization->country.empty()
                                     ? &organization->country
                                     : nullptr);
    }
    text.append(",\"solved\":");
    appendNumber(text, row.row.solvedCount);
    text.append(",\"penalty\":");
    appendNumber(text, row.row.penalty);
    // The best and worst final ranks come from the board facts for this row's place and current
    // rank.
    const RankRange ranks = possibleRanksOf(facts, row.index, row.row.rank);
    text.append(",\"bestRank\":");
    appendNumber(text, ranks.best);
    text.append(",\"worstRank\":");
    appendNumber(text, ranks.worst);
    text.append(",\"problems\":[");
  }
  char* cell(char* at, const BoardCell& entry) {
    const Cell& cell = entry.cell;
    // Only the first problem's entry has no leading comma, so the entries form a valid array.
    if (entry.problem != 0) *at++ = ',';
    // Only a value of 1 counts as solved; every other value writes a null minute.
    if (cell.solved == 1) {
      at = put(at, "{\"solved\":true,\"minute\":");
      at = putNumber(at, cell.acceptMinute);
    } else {
      at = put(at, "{\"solved\":false,\"minute\":null");
    }
    at = put(at, ",\"rejections\":");
    at = putNumber(at, cell.rejectCount);
    // A pending cell's N counts its rejections and its submissions without a judgement.
    at = put(at, ",\"pending\":");
    // Example: pending 3 with 1 rejection writes 2. A solved cell, or one with pending 0, writes
    // 0.
    at = putNumber(at, cell.solved != 1 && cell.pending != 0 ? cell.pending - cell.rejectCount : 0);
    return entry.firstToSolve ? put(at, ",\"firstToSolve\":true}")
                              : put(at, ",\"firstToSolve\":false}");
  }
  void endRow(std::string& text, const BoardRow& row) {
    text.push_back(']');
    // The awards array is present only when writeJson passes an AwardsByTeam, which it does when
    // the facts carry awards. An empty range writes [].
    if (awards != nullptr) {
      text.append(",\"awards\":[");
      const auto [first, last] = awards->of(row.row.team);
      for (const Award* award = first; award != last; ++award) {
        if (award != first) text.push_back(',');
        text.append("{\"kind\":\"").append(awardKind(award->kind)).push_back('"');
        if (award->kind == AwardKind::kFirstToSolve) {
          text.append(",\"problem\":");
          appendJsonString(text, problemLabel(contest, award->problem));
        } else if (award->kind == AwardKind::kGroupWinner && award->group >= 0 &&
                   static_cast<size_t>(award->group) < contest.groups.size()) {
          text.append(",\"group\":");
          appendJsonString(text, contest.groups[static_cast<size_t>(award->group)].name);
        }
        text.append(",\"title\":");
        appendJsonString(text, awardTitle(contest, *award));
        text.push_back('}');
      }
      text.push_back(']');
    }
    text.push_back('}');
  }
};

// How far a feed reaches, as an object.
void appendProgress(std::string& text, const FeedReach& reach) {
  // Opens with a comma because it always follows the moment object.
  text.append(",\n\"progress\":{\"text\":");
  appendJsonString(text, reach.text);
  text.append(",\"state\":\"").append(reach.state).append("\",\"frozenAtMinute\":");
  if (reach.frozenAtMinute) {
    appendNumber(text, *reach.frozenAtMinute);
  } else {
    text.append("null");
  }
  text.append(",\"reachedMinute\":");
  appendNumber(text, reach.reachedMinute);
  text.append(",\"pending\":");
  text.append(std::to_string(reach.pending));
  text.push_back('}');
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  // Fast path: text holding only printable ASCII other than quote and backslash is copied as it
  // is.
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
    // Invalid bytes are first turned into well-formed UTF-8 (U+FFFD per the header), so
    // appendEscaped sees only characters that decode.
    appendValidUtf8(valid, text);
    appendEscaped(out, valid);
  }
  out.push_back('"');
}

void writeJson(const Contest& contest, const Standings& standings, std::ostream& out,
               const BoardFacts& facts) {
  // A negative problem count is taken as no problems.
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
  text.push_back('}');
  const FeedReach reach = feedReach(contest);
  if (reach.known) appendProgress(text, reach);
  text.append(",\n\"problems\":[");
  for (size_t p = 0; p < problems; ++p) {
    if (p != 0) text.push_back(',');
    text.append("{\"label\":");
    appendJsonString(text, problemLabel(contest, static_cast<int32_t>(p)));
    text.push_back('}');
    // The buffer may be handed over after each label, so a long problem list does not sit in
    // memory.
    chunks.lineDone();
  }
  text.append("],\n\"rows\":[");
  const AwardsByTeam awards(facts);
  // The organisation fields depend on the contest naming any organisation at all, not on the team
  // having one.
  JsonRows rows{contest, facts, !contest.organizations.empty(), facts.awards ? &awards : nullptr};
  writeRows(contest, standings, rows, chunks);
  // On a failed stream, return without closing the object or calling finish.
  if (!chunks.good()) return;
  text.append("]}\n");
  chunks.finish();
}
