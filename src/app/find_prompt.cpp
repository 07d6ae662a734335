/*
 * Searches team names for typed text and keeps the prompt's state around it. findRow goes once
 * round the board from a start row, comparing case-folded names. open saves the team found and the
 * scroll offset. Each edit of the text in type reruns search from the top, which either moves
 * found_ or restores the saved state through goBack. Enter stores a matching text in kept_, and
 * again steps on from it; follow sets found_ and kept_ without the prompt.
 */
#include "app/find_prompt.h"

#include <algorithm>

#include "app/follow.h"
#include "text/case_fold.h"
#include "text/utf8_columns.h"

namespace {

// Ctrl+U comes as a character key with code 21, U's place in the alphabet.
constexpr char32_t kCtrlU = 0x15;

// A character the prompt takes into its text: none of the C0 and C1 controls, DEL, the
// surrogates or values past Unicode's end, which no name shows.
bool typable(char32_t code) {
  if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return false;
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  return code <= 0x10FFFF;
}

// Takes the last character off a text that holds whole UTF-8 characters.
void dropLastCharacter(std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx: they go first, then the lead byte, so "é" (C3
  // A9) loses both bytes.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0u) == 0x80u) {
    text.pop_back();
  }
  if (!text.empty()) text.pop_back();
}

}  // namespace

bool nameContains(std::string_view name, std::string_view text) {
  return containsFolded(name, text);
}

std::optional<size_t> findRow(const Contest& contest, const Standings& standings,
                              std::string_view text, size_t start, bool forward) {
  const size_t rows = standings.rows.size();
  if (rows == 0) return std::nullopt;
  // The text is folded once; each name is folded as it is reached.
  const std::string folded = foldCase(text);
  // A start past the end wraps: start 7 on 5 rows begins at row 2.
  size_t row = start % rows;
  for (size_t looked = 0; looked < rows; ++looked) {
    const std::string& name = contest.teams[standings.rows[row].team].name;
    if (foldCase(name).find(folded) != std::string::npos) return row;
    // Backward from row 0 goes on at the last row; forward from the last goes on at 0.
    row = forward ? (row + 1 == rows ? 0 : row + 1) : (row == 0 ? rows - 1 : row - 1);
  }
  return std::nullopt;
}

FindPrompt::Reaction FindPrompt::open(size_t offset) {
  open_ = true;
  text_.clear();
  noMatch_ = false;
  // Kept for Esc and for texts that match nothing.
  before_ = found_;
  offsetBefore_ = offset;
  return Reaction{true, std::nullopt};
}

FindPrompt::Reaction FindPrompt::goBack() {
  // open_ is left as it is: Esc closes the prompt itself, while a failed search keeps it open.
  found_ = before_;
  return Reaction{true, offsetBefore_};
}

FindPrompt::Reaction FindPrompt::search(const Contest& contest, const Standings& standings) {
  noMatch_ = false;
  if (text_.empty()) return goBack();
  // Always from row 0, so each edit lands on the first match in board order, not near the team
  // found before.
  const std::optional<size_t> row = findRow(contest, standings, text_, 0, true);
  if (!row) {
    noMatch_ = true;
    return goBack();
  }
  found_ = Found{standings.rows[*row].team, true};
  return Reaction{true, std::nullopt};
}

FindPrompt::Reaction FindPrompt::type(const Key& key, const Contest& contest,
                                      const Standings& standings) {
  if (!open_) return Reaction{};
  switch (key.name) {
    case KeyName::kEscape:
      open_ = false;
      noMatch_ = false;
      return goBack();
    case KeyName::kEnter: {
      open_ = false;
      if (text_.empty()) {
        // An empty text lets go of the team; kept_ stays, so n and N still repeat the last search
        // that found one.
        found_ = Found{};
      } else if (!noMatch_) {
        kept_ = text_;
      }
      // With nothing found there is nothing to keep: the view is back as it was already.
      noMatch_ = false;
      return Reaction{true, std::nullopt};
    }
    case KeyName::kBackspace:
      // Nothing to take away, so no redraw.
      if (text_.empty()) return Reaction{};
      dropLastCharacter(text_);
      return search(contest, standings);
    case KeyName::kCharacter:
      if (key.character == kCtrlU) {
        if (text_.empty()) return Reaction{};
        text_.clear();
        return search(contest, standings);
      }
      // 4 bytes is the longest UTF-8 character, so text_ never grows past kMaxTextBytes.
      if (!typable(key.character) || text_.size() + 4 > kMaxTextBytes) return Reaction{};
      appendUtf8(key.character, text_);
      return search(contest, standings);
    default:
      return Reaction{};
  }
}

FindPrompt::Reaction FindPrompt::again(bool forward, const Contest& contest,
                                       const Standings& standings) {
  const size_t rows = standings.rows.size();
  if (kept_.empty() || rows == 0) return Reaction{};
  size_t start = forward ? 0 : rows - 1;
  if (const std::optional<size_t> current = found_.team ? boardRow(standings, *found_.team)
                                                        : std::nullopt) {
    // One past the team found, so that team is not found again; a team no longer on the board
    // leaves the start at an end.
    start = forward ? *current + 1 : (*current == 0 ? rows - 1 : *current - 1);
  }
  const std::optional<size_t> row = findRow(contest, standings, kept_, start, forward);
  if (!row) return Reaction{};
  found_ = Found{standings.rows[*row].team, true};
  return Reaction{true, std::nullopt};
}

bool FindPrompt::follow(std::string_view text, const Contest& contest,
                        const Standings& standings) {
  if (text.empty()) return false;
  const std::optional<size_t> row = findRow(contest, standings, text, 0, true);
  if (!row) return false;
  found_ = Found{standings.rows[*row].team, true};
  // Kept as Enter would keep it, so n and N go on from here.
  kept_ = std::string(text);
  return true;
}
