/*
 * Gathers a ceremony's awards into one line each and renders them as a card or as plain text on a
 * ScreenStream. entriesOf merges awards that share kind, problem and group, and drops a repeated
 * team. It orders the entries by awardPrecedence, problem and group, and each entry's teams by the
 * board. awardListLines turns the entries into coloured pieces, and both awardListCard and
 * writeAwardList start from those lines.
 */
#include "view/award_list.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace {

constexpr std::string_view kRule =
    " ----------------------------------------------------------------------------";

// One award and the teams that won it.
struct Entry {
  // The line's title comes from this copy through awardTitleLine, so it is the first award seen
  // with that title; teams holds indices into Contest::teams.
  Award award;  // its first team's
  std::vector<uint32_t> teams;
};

// The team is not compared, which is what lets one entry gather several winners of the same title.
bool sameTitle(const Award& a, const Award& b) {
  return a.kind == b.kind && a.problem == b.problem && a.group == b.group;
}

std::vector<Entry> entriesOf(const Contest& contest, const Standings& board,
                             const std::vector<Award>& awards) {
  std::vector<Entry> entries;
  for (const Award& award : awards) {
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&award](const Entry& e) { return sameTitle(e.award, award); });
    if (entry == entries.end()) {
      entries.push_back(Entry{award, {}});
      entry = entries.end() - 1;
    }
    // A team named twice for the same title appears once.
    if (std::find(entry->teams.begin(), entry->teams.end(), award.team) == entry->teams.end()) {
      entry->teams.push_back(award.team);
    }
  }
  // Stable, so entries whose keys compare equal keep the order of their first award.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::make_tuple(awardPrecedence(a.award.kind), a.award.problem, a.award.group) <
           std::make_tuple(awardPrecedence(b.award.kind), b.award.problem, b.award.group);
  });
  // Each team's place on the board; those it does not list after, by their index.
  std::vector<uint64_t> place(contest.teams.size(), UINT32_MAX);
  // Rows whose team index is past the contest's teams are skipped; a team the board does not list
  // keeps UINT32_MAX.
  for (size_t row = 0; row < board.rows.size(); ++row) {
    const uint32_t team = board.rows[row].team;
    if (team < place.size()) place[team] = row;
  }
  // Packs place and index into one key: the team at row 2 with index 5 gives (2 << 32) | 5, while
  // an unlisted team 7 gives (UINT32_MAX << 32) | 7, so it sorts after every listed team and among
  // the unlisted by index.
  const auto order = [&place](uint32_t team) {
    return team < place.size() ? (place[team] << 32 | team) : (uint64_t{UINT32_MAX} << 32 | team);
  };
  for (Entry& entry : entries) {
    std::sort(entry.teams.begin(), entry.teams.end(),
              [&order](uint32_t a, uint32_t b) { return order(a) < order(b); });
  }
  return entries;
}

}  // namespace

std::vector<CardLine> awardListLines(const Contest& contest, const Standings& board,
                                     const std::vector<Award>& awards) {
  std::vector<CardLine> lines;
  for (const Entry& entry : entriesOf(contest, board, awards)) {
    CardLine line = awardTitleLine(contest, entry.award);
    // Only team names have fromContest set; the separators are fixed text, which writeAwardList
    // writes as it is.
    line.push_back({": ", false, Colour::kGrey});
    for (size_t i = 0; i < entry.teams.size(); ++i) {
      if (i != 0) line.push_back({", ", false, Colour::kGrey});
      line.push_back({contest.teams[entry.teams[i]].name, true, Colour::kGrey});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

Card awardListCard(const Contest& contest, const Standings& board,
                   const std::vector<Award>& awards) {
  Card card;
  card.centred = false;
  std::vector<CardLine> lines = awardListLines(contest, board, awards);
  // The heading is the card's only line when there are no awards; otherwise a blank line separates
  // it from the award lines.
  card.lines.push_back({{lines.empty() ? "No awards" : "Awards", false, Colour::kYellow}});
  if (!lines.empty()) card.lines.emplace_back();
  for (CardLine& line : lines) card.lines.push_back(std::move(line));
  return card;
}

void writeAwardList(const Contest& contest, const Standings& board,
                    const std::vector<Award>& awards, ScreenStream& out) {
  const std::vector<CardLine> lines = awardListLines(contest, board, awards);
  out << setGrey << newline << std::string_view(lines.empty() ? " No awards" : " Awards")
      << newline << kRule << newline;
  for (const CardLine& line : lines) {
    out << " ";
    for (const CardPiece& piece : line) {
      // Team names go through fromRunlog, and fixed pieces are written unchanged; the pieces'
      // colours are not written here.
      if (piece.fromContest) {
        out << fromRunlog(piece.text);
      } else {
        out << std::string_view(piece.text);
      }
    }
    out << newline;
  }
  out.flush();
}
