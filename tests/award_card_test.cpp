#include "view/award_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_builder.h"
#include "frame_text.h"
#include "recording_sink.h"
#include "view/award_list.h"

namespace {

using K = AwardKind;

// Four teams: Alpha of an organisation with a formal name and a country, Beta of one with
// only a short name, Gamma of none, and Delta named with an escape; two groups, problems A to
// C labelled by the feed.
Contest awardsContest() {
  Contest contest = buildContest(
      {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}, {4, "Del\x1bta"}}, 3,
      {{600, "OK", 1, 0}, {1200, "OK", 2, 0}, {1800, "OK", 3, 0}, {2400, "OK", 4, 1}});
  contest.problemLabels = {"A", "B", "C"};
  contest.organizations = {{"o1", "MIT", "Massachusetts Institute of Technology", "USA"},
                           {"o2", "KTH", "", ""}};
  contest.teamOrganization = {0, 1, -1, -1};
  contest.groups = {{"na", "North America", false}, {"eu", "Europe", false}};
  contest.teamGroups = {{0}, {1}, {1}, {}};
  return contest;
}

TEST(AwardCard, TellsTheTeamAndWhatItWon) {
  struct Case {
    const char* what;
    uint32_t team;
    std::vector<Award> awards;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the formal name and the country; the awards the most prized first, another team's "
       "passed over",
       0,
       {{K::kFirstToSolve, 0, 1},
        {K::kGold, 0},
        {K::kSilver, 1},
        {K::kWinner, 0},
        {K::kGroupWinner, 0, -1, 0}},
       {"Alpha", "Massachusetts Institute of Technology", "USA", "", "Winner", "Gold medal",
        "North America champion", "First to solve B"}},
      {"an organisation without a formal name is told by its name, and one without a country "
       "has no line for it",
       1,
       {{K::kBronze, 1}, {K::kFirstToSolve, 1, 0}, {K::kFirstToSolve, 1, 2}},
       {"Beta", "KTH", "", "Bronze medal", "First to solve A", "First to solve C"}},
      {"no organisation: the name and the awards", 2, {{K::kSilver, 2}}, {"Gamma", "", "Silver medal"}},
  };
  const Contest contest = awardsContest();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cardTexts(awardCard(contest, c.team, c.awards)), c.lines);
  }
}

// The name and the texts of the contest are shown by the output's printable rule; the
// awards are in their medal's colour.
TEST(AwardCard, PiecesAndColours) {
  const Contest contest = awardsContest();
  const Card card = awardCard(contest, 0,
                              {{K::kGold, 0}, {K::kSilver, 0}, {K::kBronze, 0},
                               {K::kFirstToSolve, 0, 1}, {K::kGroupWinner, 0, -1, 0}});
  ASSERT_EQ(card.lines.size(), 9u);
  EXPECT_EQ(card.lines[0][0].colour, Colour::kBold);
  EXPECT_TRUE(card.lines[0][0].fromContest);
  EXPECT_TRUE(card.lines[1][0].fromContest) << "the organisation's name";
  EXPECT_TRUE(card.lines[2][0].fromContest) << "the country";
  EXPECT_EQ(card.lines[4][0].colour, Colour::kGold);
  EXPECT_EQ(card.lines[5][0].colour, Colour::kSilver);
  EXPECT_EQ(card.lines[6][0].colour, Colour::kBronze);
  // "North America" " champion": the group's name is the contest's.
  EXPECT_TRUE(card.lines[7][0].fromContest);
  EXPECT_FALSE(card.lines[7][1].fromContest);
  // "First to solve " "B": the label is the contest's.
  EXPECT_FALSE(card.lines[8][0].fromContest);
  EXPECT_TRUE(card.lines[8][1].fromContest);
  EXPECT_EQ(card.lines[8][1].colour, Colour::kFirstSolve);
}

// The cards of a step, the least prized first: by each team's most prized award, and among
// teams alike from the lowest row up; the winner's last.
TEST(AwardCard, OneCardATeamTheWinnersLast) {
  struct Case {
    const char* what;
    std::vector<Award> awards;
    std::vector<std::string> teams;  // the cards' headings
  };
  const Case cases[] = {
      {"a medal each", {{K::kBronze, 2}, {K::kSilver, 1}, {K::kGold, 0}, {K::kWinner, 0},
                        {K::kFirstToSolve, 1, 2}},
       {"Gamma", "Beta", "Alpha"}},
      {"golds named top first are told from the lowest; a first solve alone comes first",
       {{K::kGold, 0}, {K::kWinner, 0}, {K::kGold, 1}, {K::kGold, 2}, {K::kFirstToSolve, 3, 1}},
       {"Del\x1bta", "Gamma", "Beta", "Alpha"}},
      {"nothing named", {}, {}},
  };
  const Contest contest = awardsContest();
  const Standings board = standingsAt(contest, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> headings;
    for (const Card& card : stepCards(contest, c.awards, board)) {
      headings.push_back(cardTexts(card).front());
    }
    EXPECT_EQ(headings, c.teams);
  }
  const std::vector<Card> cards =
      stepCards(contest, {{K::kSilver, 1}, {K::kFirstToSolve, 1, 2}, {K::kBronze, 2}}, board);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cardTexts(cards[1]),
            (std::vector<std::string>{"Beta", "KTH", "", "Silver medal", "First to solve C"}));
}

TEST(AwardList, EveryAwardOnceWithItsTeams) {
  struct Case {
    const char* what;
    std::vector<Award> awards;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"in the order of precedence; a medal's teams in board order whatever the order named",
       {{K::kFirstToSolve, 3, 1},
        {K::kBronze, 3},
        {K::kBronze, 2},
        {K::kSilver, 1},
        {K::kGold, 0},
        {K::kWinner, 0},
        {K::kFirstToSolve, 0, 0},
        {K::kGroupWinner, 1, -1, 1},
        {K::kGroupWinner, 0, -1, 0}},
       {"Winner: Alpha", "Gold medal: Alpha", "Silver medal: Beta", "Bronze medal: Gamma, Del\x1bta",
        "North America champion: Alpha", "Europe champion: Beta", "First to solve A: Alpha",
        "First to solve B: Del\x1bta"}},
      {"tied winners and a tied champion, each named once",
       {{K::kGold, 1}, {K::kGold, 0}, {K::kWinner, 1}, {K::kWinner, 0}, {K::kWinner, 0},
        {K::kGroupWinner, 2, -1, 1}, {K::kGroupWinner, 1, -1, 1}},
       {"Winner: Alpha, Beta", "Gold medal: Alpha, Beta", "Europe champion: Beta, Gamma"}},
      {"nothing awarded", {}, {}},
  };
  const Contest contest = awardsContest();
  // The board: Alpha, Beta, Gamma, Delta.
  const Standings board = standingsAt(contest, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Card list;
    for (CardLine& line : awardListLines(contest, board, c.awards)) {
      list.lines.push_back(std::move(line));
    }
    EXPECT_EQ(cardTexts(list), c.lines);
    const std::vector<std::string> card = cardTexts(awardListCard(contest, board, c.awards));
    ASSERT_FALSE(card.empty());
    EXPECT_EQ(card[0], c.lines.empty() ? "No awards" : "Awards");
    EXPECT_EQ(card.size(), c.lines.empty() ? 1u : c.lines.size() + 2);
  }
}

// Files and pipes: after a blank line, a heading and the screen's rule, a line an award;
// names byte for byte, no colour.
TEST(AwardList, OnFilesAndPipes) {
  const Contest contest = awardsContest();
  const Standings board = standingsAt(contest, 4);
  RecordingSink sink;
  ScreenStream out(sink);
  writeAwardList(contest, board, {{K::kGold, 3}, {K::kWinner, 3}, {K::kFirstToSolve, 0, 0}},
                 out);
  EXPECT_EQ(sink.written,
            "\n Awards\n"
            " ----------------------------------------------------------------------------\n"
            " Winner: Del\x1bta\n Gold medal: Del\x1bta\n First to solve A: Alpha\n");
  RecordingSink none;
  ScreenStream noneOut(none);
  writeAwardList(contest, board, {}, noneOut);
  EXPECT_EQ(none.written,
            "\n No awards\n"
            " ----------------------------------------------------------------------------\n");
}

// ---- The box over the board -------------------------------------------------------------

std::vector<ScreenLine> blankFrame(Window window) {
  std::vector<ScreenLine> frame(window.rows);
  for (ScreenLine& line : frame) {
    line.spans.push_back(Span{Colour::kGrey, std::string(window.columns, '.')});
    line.columns = window.columns;
  }
  return frame;
}

std::vector<std::string> textsOf(const std::vector<ScreenLine>& frame) {
  std::vector<std::string> texts;
  for (const ScreenLine& line : frame) texts.push_back(textOf(line));
  return texts;
}

// The text inside the box on each of its rows, trimmed; the rows without the box's side
// left out.
std::vector<std::string> insideTheBox(const std::vector<ScreenLine>& frame) {
  std::vector<std::string> inside;
  for (const std::string& text : textsOf(frame)) {
    const size_t left = text.find('|');
    const size_t right = text.rfind('|');
    if (left == std::string::npos || right == left) continue;
    std::string middle = text.substr(left + 1, right - left - 1);
    middle.erase(0, middle.find_first_not_of(' '));
    middle.erase(middle.find_last_not_of(' ') + 1);
    inside.push_back(middle);
  }
  return inside;
}

TEST(AwardCardBox, CentredOverTheBoardWrappedAtWords) {
  const Contest contest = awardsContest();
  const SingleByteCharset ascii;
  const Window window{24, 40};
  std::vector<ScreenLine> frame = blankFrame(window);
  const Card card = awardCard(contest, 0, {{K::kGold, 0}, {K::kWinner, 0}});
  ASSERT_EQ(cardPages(card, window, ascii), 1u);
  overlayCard(frame, window, ascii, card, 0);
  const std::vector<std::string> texts = textsOf(frame);
  for (const ScreenLine& line : frame) EXPECT_LE(line.columns, window.columns);
  // Wrapped between words into 40 - 8 columns: "Massachusetts Institute of" and "Technology".
  EXPECT_EQ(insideTheBox(frame),
            (std::vector<std::string>{"", "Alpha", "Massachusetts Institute of", "Technology",
                                      "USA", "", "Winner", "Gold medal", ""}));
  // The box stands in the middle, the board around it.
  size_t top = 0;
  while (top < texts.size() && texts[top].find('+') == std::string::npos) ++top;
  size_t bottom = texts.size();
  while (bottom > 0 && texts[bottom - 1].find('+') == std::string::npos) --bottom;
  EXPECT_EQ(top, (24 - 11) / 2);
  EXPECT_EQ(bottom - top, 11u);
  EXPECT_EQ(texts[top].substr(0, 3), "...") << texts[top];
  EXPECT_EQ(texts[top].substr(texts[top].size() - 3), "...") << texts[top];
  EXPECT_EQ(texts[0], std::string(40, '.'));
}

TEST(AwardCardBox, ContestTextsShownByThePrintableRule) {
  const Contest contest = awardsContest();
  const Utf8Charset utf8;
  const Window window{24, 80};
  std::vector<ScreenLine> frame = blankFrame(window);
  overlayCard(frame, window, utf8, awardCard(contest, 3, {{K::kGold, 3}}), 0);
  bool named = false;
  for (const std::string& text : textsOf(frame)) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    named = named || text.find("Del?ta") != std::string::npos;
  }
  EXPECT_TRUE(named);
  // Drawn with line characters, the medal a badge on its background.
  bool badge = false;
  for (const ScreenLine& line : frame) {
    for (const Span& span : line.spans) {
      badge = badge || (span.colour == Colour::kGold && span.text == " Gold medal ");
    }
  }
  EXPECT_TRUE(badge);
  EXPECT_NE(textOf(frame[(24 - 7) / 2]).find("\xe2\x94\x8c"), std::string::npos);
}

// A list's line too wide for the window goes on, indented, on the next row of the box.
TEST(AwardCardBox, AListsLinesGoOnIndented) {
  const Contest contest = awardsContest();
  const SingleByteCharset ascii;
  const Window window{24, 40};
  std::vector<ScreenLine> frame = blankFrame(window);
  overlayCard(frame, window, ascii,
              awardListCard(contest, standingsAt(contest, 4),
                            {{K::kGold, 0}, {K::kGold, 1}, {K::kGold, 2}, {K::kGold, 3}}),
              0);
  std::vector<std::string> rows;
  for (const std::string& text : textsOf(frame)) {
    const size_t left = text.find('|');
    if (left != std::string::npos && text.rfind('|') > left) {
      rows.push_back(text.substr(left + 1, text.rfind('|') - left - 1));
    }
  }
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[3], "  Gold medal: Alpha, Beta, Gamma,  ");
  EXPECT_EQ(rows[4], "    Del?ta" + std::string(25, ' '));
}

// A list longer than the window goes a page at a time, its heading on each, every page but
// the last saying that more follows; every award is on one page.
TEST(AwardCardBox, PagesOfAListTooLongForTheWindow) {
  Contest contest = buildContest({{1, "Alpha"}}, 30, {});
  std::vector<Award> awards;
  for (int32_t p = 0; p < 30; ++p) {
    contest.problemLabels.push_back("P" + std::to_string(p + 1));
    awards.push_back({K::kFirstToSolve, 0, p});
  }
  const Card list = awardListCard(contest, standingsAt(contest, 0), awards);
  const SingleByteCharset ascii;
  const Window window{24, 80};
  const size_t pages = cardPages(list, window, ascii);
  ASSERT_GT(pages, 1u);
  std::vector<std::string> seen;
  for (size_t page = 0; page < pages; ++page) {
    std::vector<ScreenLine> frame = blankFrame(window);
    overlayCard(frame, window, ascii, list, page);
    const std::vector<std::string> inside = insideTheBox(frame);
    EXPECT_LE(inside.size() + 2, window.rows) << page;
    EXPECT_EQ(inside[1], "Awards") << page;
    EXPECT_EQ(inside[inside.size() - 2] == "any key: more", page + 1 < pages) << page;
    for (const std::string& text : inside) {
      if (text.rfind("First to solve", 0) == 0) seen.push_back(text);
    }
  }
  ASSERT_EQ(seen.size(), 30u);
  EXPECT_EQ(seen.front(), "First to solve P1: Alpha");
  EXPECT_EQ(seen.back(), "First to solve P30: Alpha");
  // A page past the last shows the last.
  std::vector<ScreenLine> past = blankFrame(window);
  overlayCard(past, window, ascii, list, pages + 3);
  std::vector<ScreenLine> last = blankFrame(window);
  overlayCard(last, window, ascii, list, pages - 1);
  EXPECT_EQ(textsOf(past), textsOf(last));
}

}  // namespace
