#include "text/text_encoding.h"

#include "text/utf8_columns.h"

void TextEncodingSurvey::add(std::string_view text) {
  // One bad text settles it; the rest need no look.
  if (notUtf8_) return;
  size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    beyondAscii_ = true;
    char32_t code = 0;
    const size_t length = decodeUtf8(text.substr(at), code);
    if (length == 0) {
      notUtf8_ = true;
      return;
    }
    at += length;
  }
}

TextEncoding TextEncodingSurvey::result() const {
  if (notUtf8_) return TextEncoding::kOther;
  return beyondAscii_ ? TextEncoding::kUtf8 : TextEncoding::kAscii;
}

TextEncoding contestTextEncoding(const Contest& contest) {
  TextEncodingSurvey survey;
  survey.add(contest.contestName);
  for (const Team& team : contest.teams) survey.add(team.name);
  for (const std::string& label : contest.problemLabels) survey.add(label);
  // The two summary lines show verdicts of runs, so the verdicts cover them.
  for (const Verdict& verdict : contest.verdicts) survey.add(verdict.text);
  return survey.result();
}
