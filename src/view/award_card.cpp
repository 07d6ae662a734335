#include "view/award_card.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "view/key_help.h"

namespace {

// Blank columns between the box's sides and its text, and rows left free above and below the
// box: the board stays in sight around it.
constexpr size_t kPadding = 2;
constexpr size_t kMargin = 1;
constexpr std::string_view kMore = "any key: more";
// A line of a list that goes on to a row of its own is indented so.
constexpr size_t kIndent = 2;

bool onBackground(Colour colour) {
  return colour == Colour::kGold || colour == Colour::kSilver || colour == Colour::kBronze ||
         colour == Colour::kFirstSolve;
}

Colour awardColour(AwardKind kind) {
  switch (kind) {
    case AwardKind::kWinner:
    case AwardKind::kGold:
      return Colour::kGold;
    case AwardKind::kSilver:
      return Colour::kSilver;
    case AwardKind::kBronze:
      return Colour::kBronze;
    case AwardKind::kFirstToSolve:
      return Colour::kFirstSolve;
    case AwardKind::kGroupWinner:
      return Colour::kYellow;
  }
  return Colour::kGrey;
}

void appendSpan(ScreenLine& line, Colour colour, std::string_view text, size_t columns) {
  if (text.empty()) return;
  if (!line.spans.empty() && line.spans.back().colour == colour) {
    line.spans.back().text.append(text);
  } else {
    line.spans.push_back(Span{colour, std::string(text)});
  }
  line.columns += columns;
}

void appendLine(ScreenLine& line, const ScreenLine& more) {
  for (const Span& span : more.spans) appendSpan(line, span.colour, span.text, 0);
  line.columns += more.columns;
}

// The words of `line` as `charset` shows them, each in its pieces of one colour; spaces part
// them.
std::vector<ScreenLine> wordsOf(const CardLine& line, const Charset& charset) {
  std::vector<ScreenLine> words;
  bool open = false;
  for (const CardPiece& piece : line) {
    std::string shown;
    if (piece.fromContest) {
      appendShown(charset, piece.text, shown);
    } else {
      shown = piece.text;
    }
    std::string_view rest = shown;
    while (!rest.empty()) {
      if (rest.front() == ' ') {
        open = false;
        rest.remove_prefix(1);
        continue;
      }
      const size_t end = std::min(rest.find(' '), rest.size());
      if (!open) words.emplace_back();
      open = true;
      const std::string_view part = rest.substr(0, end);
      appendSpan(words.back(), piece.colour, part, shownColumns(charset, part));
      rest.remove_prefix(end);
    }
  }
  return words;
}

// `word` in pieces of at most `width` columns (a word wider than a row is cut where it must).
std::vector<ScreenLine> piecesOf(const ScreenLine& word, size_t width, const Charset& charset) {
  if (word.columns <= width || width == 0) return {word};
  std::vector<ScreenLine> pieces;
  for (size_t from = 0; from < word.columns;) {
    ScreenLine piece = lineColumns(word, from, std::min(word.columns, from + width), charset);
    from += std::max<size_t>(piece.columns, 1);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// The rows of `line` at most `width` columns wide, broken between words, the rows after the
// first `indent` columns in. A line that is one award in colour on a background gets a blank
// column of it on either side, as a badge.
std::vector<ScreenLine> wrapped(const CardLine& line, size_t width, size_t indent,
                                const Charset& charset) {
  std::vector<ScreenLine> rows;
  ScreenLine row;
  indent = std::min(indent, width / 2);
  size_t start = 0;  // the columns of the row before its first word
  for (const ScreenLine& word : wordsOf(line, charset)) {
    for (const ScreenLine& piece : piecesOf(word, width - indent, charset)) {
      if (row.columns > start && row.columns + 1 + piece.columns > width) {
        rows.push_back(std::move(row));
        row = ScreenLine();
        start = indent;
        appendSpan(row, Colour::kGrey, std::string(start, ' '), start);
      }
      if (row.columns > start) {
        // The space takes the colour of the words either side when they have one.
        const Colour before = row.spans.back().colour;
        appendSpan(row, before == piece.spans.front().colour ? before : Colour::kGrey, " ", 1);
      }
      appendLine(row, piece);
    }
  }
  rows.push_back(std::move(row));
  for (ScreenLine& each : rows) {
    if (each.spans.size() == 1 && onBackground(each.spans.front().colour) &&
        each.columns + 2 <= width) {
      const Colour colour = each.spans.front().colour;
      each.spans.front().text = " " + each.spans.front().text + " ";
      each.spans.front().colour = colour;
      each.columns += 2;
    }
  }
  return rows;
}

// What one page of a card holds in a window: the heading's rows, and the body's rows for each
// page.
struct Layout {
  size_t inner = 0;  // the text's columns inside the box
  std::vector<ScreenLine> heading;
  std::vector<ScreenLine> body;
  size_t perPage = 1;
  size_t pages = 1;
};

Layout layOut(const Card& card, Window window, const Charset& charset) {
  Layout layout;
  // The box and a column of the board either side.
  const size_t widest = window.columns > 2 * (kPadding + 2) ? window.columns - 2 * (kPadding + 2) : 1;
  for (size_t i = 0; i < card.lines.size(); ++i) {
    for (ScreenLine& row : wrapped(card.lines[i], widest, card.centred ? 0 : kIndent, charset)) {
      layout.inner = std::max(layout.inner, row.columns);
      (i == 0 ? layout.heading : layout.body).push_back(std::move(row));
    }
  }
  layout.inner = std::max(layout.inner, kMore.size());
  // Borders, a blank row under the top one and above the bottom one, and the heading.
  const size_t fixed = 4 + layout.heading.size();
  const size_t room = window.rows > fixed + 2 * kMargin ? window.rows - fixed - 2 * kMargin : 0;
  if (layout.body.size() <= room) {
    layout.perPage = std::max<size_t>(layout.body.size(), 1);
  } else {
    // A row of each page says that more follows.
    layout.perPage = room > 1 ? room - 1 : 1;
  }
  layout.pages = std::max<size_t>((layout.body.size() + layout.perPage - 1) / layout.perPage, 1);
  return layout;
}

// A row of the box: its sides and `text` in `inner` columns, centred or from the left, with
// the padding.
ScreenLine boxRow(std::string_view side, const ScreenLine& text, size_t inner,
                  bool centred = true) {
  ScreenLine row;
  appendSpan(row, Colour::kGrey, side, 1);
  const size_t shown = std::min(inner, text.columns);
  const size_t left = kPadding + (centred ? (inner - shown) / 2 : 0);
  const size_t right = inner + 2 * kPadding - left - shown;
  appendSpan(row, Colour::kGrey, std::string(left, ' '), left);
  appendLine(row, text);
  appendSpan(row, Colour::kGrey, std::string(right, ' '), right);
  appendSpan(row, Colour::kGrey, side, 1);
  return row;
}

ScreenLine borderRow(std::string_view left, std::string_view fill, std::string_view right,
                     size_t inner) {
  ScreenLine row;
  appendSpan(row, Colour::kGrey, left, 1);
  std::string middle;
  for (size_t i = 0; i < inner + 2 * kPadding; ++i) middle.append(fill);
  appendSpan(row, Colour::kGrey, middle, inner + 2 * kPadding);
  appendSpan(row, Colour::kGrey, right, 1);
  return row;
}

}  // namespace

int awardPrecedence(AwardKind kind) {
  switch (kind) {
    case AwardKind::kWinner:
      return 0;
    case AwardKind::kGold:
      return 1;
    case AwardKind::kSilver:
      return 2;
    case AwardKind::kBronze:
      return 3;
    case AwardKind::kGroupWinner:
      return 4;
    case AwardKind::kFirstToSolve:
      return 5;
  }
  return 6;
}

CardLine awardTitleLine(const Contest& contest, const Award& award) {
  const Colour colour = awardColour(award.kind);
  switch (award.kind) {
    case AwardKind::kFirstToSolve:
      return {{"First to solve ", false, colour},
              {problemLabel(contest, award.problem), true, colour}};
    case AwardKind::kGroupWinner:
      if (award.group >= 0 && static_cast<size_t>(award.group) < contest.groups.size()) {
        return {{contest.groups[static_cast<size_t>(award.group)].name, true, colour},
                {" champion", false, colour}};
      }
      break;
    default:
      break;
  }
  return {{awardTitle(contest, award), false, colour}};
}

Card awardCard(const Contest& contest, uint32_t team, const std::vector<Award>& awards) {
  Card card;
  card.lines.push_back({{contest.teams[team].name, true, Colour::kBold}});
  if (const Organization* organization = contest.organizationOf(team)) {
    const std::string& name =
        organization->formalName.empty() ? organization->name : organization->formalName;
    if (!name.empty()) card.lines.push_back({{name, true, Colour::kGrey}});
    if (!organization->country.empty()) {
      card.lines.push_back({{organization->country, true, Colour::kGrey}});
    }
  }
  card.lines.emplace_back();
  std::vector<Award> won;
  for (const Award& award : awards) {
    if (award.team == team) won.push_back(award);
  }
  std::stable_sort(won.begin(), won.end(), [](const Award& a, const Award& b) {
    return awardPrecedence(a.kind) < awardPrecedence(b.kind);
  });
  for (const Award& award : won) card.lines.push_back(awardTitleLine(contest, award));
  return card;
}

std::vector<Card> stepCards(const Contest& contest, const std::vector<Award>& awards,
                            const Standings& board) {
  // Each team once, with its most prized award and its row (past the board's end for one it
  // does not list).
  struct Named {
    uint32_t team;
    int precedence;
    size_t row;
  };
  std::vector<Named> teams;
  for (const Award& award : awards) {
    auto named = std::find_if(teams.begin(), teams.end(),
                              [&award](const Named& n) { return n.team == award.team; });
    if (named == teams.end()) {
      teams.push_back(Named{award.team, awardPrecedence(award.kind), SIZE_MAX});
    } else {
      named->precedence = std::min(named->precedence, awardPrecedence(award.kind));
    }
  }
  for (size_t row = 0; row < board.rows.size(); ++row) {
    for (Named& named : teams) {
      if (named.team == board.rows[row].team) named.row = row;
    }
  }
  std::stable_sort(teams.begin(), teams.end(), [](const Named& a, const Named& b) {
    if (a.precedence != b.precedence) return a.precedence > b.precedence;
    return a.row > b.row;
  });
  std::vector<Card> cards;
  for (const Named& named : teams) cards.push_back(awardCard(contest, named.team, awards));
  return cards;
}

std::vector<std::string> cardTexts(const Card& card) {
  std::vector<std::string> texts;
  for (const CardLine& line : card.lines) {
    std::string text;
    for (const CardPiece& piece : line) text += piece.text;
    texts.push_back(std::move(text));
  }
  return texts;
}

size_t cardPages(const Card& card, Window window, const Charset& charset) {
  return layOut(card, window, charset).pages;
}

void overlayCard(std::vector<ScreenLine>& frame, Window window, const Charset& charset,
                 const Card& card, size_t page) {
  if (window.rows == 0 || window.columns == 0) return;
  const Layout layout = layOut(card, window, charset);
  page = std::min(page, layout.pages - 1);
  const bool utf8 = charset.utf8();
  const std::string_view horizontal = utf8 ? "\xe2\x94\x80" : "-";
  const std::string_view vertical = utf8 ? "\xe2\x94\x82" : "|";

  std::vector<ScreenLine> box;
  box.push_back(borderRow(utf8 ? "\xe2\x94\x8c" : "+", horizontal, utf8 ? "\xe2\x94\x90" : "+",
                          layout.inner));
  box.push_back(boxRow(vertical, ScreenLine(), layout.inner));
  for (const ScreenLine& row : layout.heading) box.push_back(boxRow(vertical, row, layout.inner));
  const size_t first = page * layout.perPage;
  for (size_t i = first; i < std::min(layout.body.size(), first + layout.perPage); ++i) {
    box.push_back(boxRow(vertical, layout.body[i], layout.inner, card.centred));
  }
  if (page + 1 < layout.pages) {
    ScreenLine more;
    appendSpan(more, Colour::kYellow, kMore, kMore.size());
    box.push_back(boxRow(vertical, more, layout.inner));
  }
  box.push_back(boxRow(vertical, ScreenLine(), layout.inner));
  box.push_back(borderRow(utf8 ? "\xe2\x94\x94" : "+", horizontal, utf8 ? "\xe2\x94\x98" : "+",
                          layout.inner));

  const size_t boxColumns = layout.inner + 2 * kPadding + 2;
  const size_t left = window.columns > boxColumns ? (window.columns - boxColumns) / 2 : 0;
  const size_t top = window.rows > box.size() ? (window.rows - box.size()) / 2 : 0;
  for (size_t i = 0; i < box.size() && top + i < window.rows; ++i) {
    if (frame.size() <= top + i) frame.resize(top + i + 1);
    ScreenLine& line = frame[top + i];
    ScreenLine joined = lineColumns(line, 0, left, charset);
    if (joined.columns < left) {
      appendSpan(joined, Colour::kGrey, std::string(left - joined.columns, ' '),
                 left - joined.columns);
    }
    appendLine(joined, box[i]);
    appendLine(joined, lineColumns(line, left + boxColumns, window.columns, charset));
    // Cut to the window as every line of a frame is.
    line = lineColumns(joined, 0, window.columns, charset);
  }
}
