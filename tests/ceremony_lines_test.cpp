#include "view/ceremony_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest_builder.h"

namespace {

constexpr int32_t kFreeze = 4 * 3600;

std::string textOf(const SummaryLine& line) {
  std::string text;
  for (const TextPiece& piece : line) text += piece.text;
  return text;
}

// The two lines of each screen from the frozen board to the end, and whether play holds
// after it (on the cards of the awards it named), as "first | second" with " (held)" after
// a step that named awards.
std::vector<std::string> linesThroughout(const Contest& contest, Medals medals) {
  Reveal reveal(contest, rulesFor(contest), kFreeze, medals);
  std::vector<std::string> shown;
  do {
    const Standings& standings = reveal.standings();
    const std::array<SummaryLine, 2> lines = ceremonyLines(contest, reveal, standings);
    shown.push_back(textOf(lines[0]) + " | " + textOf(lines[1]) +
                    (reveal.stepAwards().empty() ? "" : " (held)"));
  } while (reveal.forward());
  return shown;
}

TEST(CeremonyLines, FromTheFreezeToTheWinner) {
  struct Case {
    const char* what;
    std::vector<TeamSpec> teams;
    std::vector<RunSpec> runs;
    Medals medals;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a medal for each row as it becomes final, the winner with the last; Gamma's solve of "
       "B is not named first while Alpha's earlier runs of B are hidden, and Alpha's, revealed "
       "last, is",
       {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}},
       {{600, "OK", 1, 0},
        {1200, "OK", 2, 0},
        {1800, "OK", 3, 0},
        {15100, "OK", 3, 1},
        {15000, "WA", 2, 1},
        {15000, "WA", 1, 1},
        {15000, "OK", 1, 1}},
       {1, 1, 1},
       {"Board frozen at 04:00:00: 4 submissions hidden | 3 results left to reveal",
        "Revealed: Gamma, B solved at minute 252 (+): rank 3 to 1 | 2 results left to reveal",
        "Revealed: Beta, B not solved (-1): stays at rank 3 | Bronze medal: Beta (held)",
        "Revealed: Alpha, B solved at minute 250 (+1): rank 2 to 1 | Silver medal: Gamma; "
        "Gold medal: Alpha; Winner: Alpha; First to solve B: Alpha (held)"}},
      {"tied winners, both gold; no medal for the rows below them, and none named while a "
       "row above that shares their rank has a result to come",
       {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}, {4, "Delta"}},
       {{600, "OK", 1, 0}, {600, "OK", 2, 0}, {15000, "CE", 3, 0}, {15000, "WA", 4, 0}},
       {2, 0, 5},
       {"Board frozen at 04:00:00: 2 submissions hidden | 2 results left to reveal",
        "Revealed: Gamma, A nothing counted: stays at rank 3 | 1 result left to reveal",
        "Revealed: Delta, A not solved (-1): stays at rank 3 | Bronze medal: Delta, Gamma; "
        "Gold medal: Alpha, Beta; Winner: Alpha, Beta (held)"}},
      {"rows final from the freeze on get their medals with the first step",
       {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}},
       {{600, "OK", 1, 0}, {1200, "OK", 2, 0}, {15000, "WA", 1, 1}},
       {1, 1, 1},
       {"Board frozen at 04:00:00: 1 submission hidden | 1 result left to reveal",
        "Revealed: Alpha, B not solved (-1): stays at rank 1 | Bronze medal: Gamma; Silver "
        "medal: Beta; Gold medal: Alpha; Winner: Alpha (held)"}},
      {"a first step that makes only rows without a medal final names none",
       {{1, "Alpha"}, {2, "Beta"}, {3, "Gamma"}},
       {{600, "OK", 1, 0}, {1200, "OK", 2, 0}, {15000, "WA", 3, 1}, {15000, "WA", 2, 1}},
       {1, 0, 0},
       {"Board frozen at 04:00:00: 2 submissions hidden | 2 results left to reveal",
        "Revealed: Gamma, B not solved (-1): stays at rank 3 | 1 result left to reveal",
        "Revealed: Beta, B not solved (-1): stays at rank 2 | Gold medal: Alpha; Winner: Alpha "
        "(held)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Contest contest = buildContest(c.teams, 2, c.runs);
    EXPECT_EQ(linesThroughout(contest, c.medals), c.lines);
  }
}

TEST(CeremonyLines, CountsReadAloud) {
  std::vector<RunSpec> runs(1234, RunSpec{kFreeze, "WA", 1, 0});
  const Contest contest = buildContest({{1, "Alpha"}}, 1, runs);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  const std::array<SummaryLine, 2> lines = ceremonyLines(contest, reveal, reveal.standings());
  EXPECT_EQ(textOf(lines[0]), "Board frozen at 04:00:00: 1,234 submissions hidden");
  EXPECT_EQ(textOf(lines[1]), "1 result left to reveal");

  const Contest open = buildContest({{1, "Alpha"}}, 1, {{60, "WA", 1, 0}});
  Reveal nothingHidden(open, rulesFor(open), kFreeze, Medals{});
  const std::array<SummaryLine, 2> none =
      ceremonyLines(open, nothingHidden, nothingHidden.standings());
  EXPECT_EQ(textOf(none[0]), "Board frozen at 04:00:00: 0 submissions hidden");
  EXPECT_EQ(textOf(none[1]), "Gold medal: Alpha; Winner: Alpha") << "the frozen board is the end";
}

// A feed may freeze the board before the start (a freeze longer than the contest).
TEST(CeremonyLines, AFreezeBeforeTheStart) {
  const Contest contest = buildContest({{1, "Alpha"}}, 1, {{60, "WA", 1, 0}});
  Reveal reveal(contest, rulesFor(contest), -1800, Medals{});
  const std::array<SummaryLine, 2> lines = ceremonyLines(contest, reveal, reveal.standings());
  EXPECT_EQ(textOf(lines[0]), "Board frozen at -00:30:00: 1 submission hidden");
  EXPECT_EQ(ceremonyClock(reveal)[0], "frozen at -00:30:00");
}

// Team and problem names come from the contest: they are shown by the output's printable
// rule, the fixed words as they are.
TEST(CeremonyLines, NamesAreTextsOfTheContest) {
  const Contest contest = buildContest({{1, "Al\x1bpha"}}, 1, {{15000, "OK", 1, 0}}, 18000);
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{});
  reveal.forward();
  const std::array<SummaryLine, 2> lines = ceremonyLines(contest, reveal, reveal.standings());
  for (const SummaryLine& line : lines) {
    for (const TextPiece& piece : line) {
      const bool named = piece.text == "Al\x1bpha" || piece.text == "A";
      EXPECT_EQ(piece.fromContest, named) << piece.text;
    }
  }
  // A revealed solve that is its problem's first is named too.
  EXPECT_EQ(textOf(lines[1]), "Gold medal: Al\x1bpha; Winner: Al\x1bpha; First to solve A: Al\x1bpha");
}

}  // namespace

namespace {

// The frozen board: Top has solved A and has a result of B to come; the team named `name`
// solves A after the freeze, revealed first, and stays second.
Contest longNameContest(const std::string& name) {
  return buildContest({{1, name}, {2, "Top"}},
                      2, {{600, "OK", 2, 0}, {kFreeze + 60, "OK", 1, 0}, {kFreeze, "WA", 2, 1}});
}

// The full-screen view's lines fit its window: the result in fewer words, over both lines
// where the second only counts, or with the name shortened at a word; never a word cut.
TEST(CeremonyLines, FitTheWindow) {
  const std::string n30 = "University of Somewhere Nice A";
  const std::string n38 = "University of Somewhere Nice and Far A";
  const std::string n71 =
      "University of Somewhere Nice and Far Away from Everything Else Entirely";
  struct Case {
    const char* what;
    std::string name;
    Medals medals;
    size_t columns;
    std::string first;
    std::string second;
  };
  const Case cases[] = {
      {"fits: as on files and pipes", "Alpha", {0, 0, 0}, 80,
       "Revealed: Alpha, A solved at minute 241 (+): stays at rank 2", "1 result left to reveal"},
      {"without the lead", n30, {0, 0, 0}, 80, n30 + ", A solved at minute 241 (+): stays at rank 2",
       "1 result left to reveal"},
      {"in fewer words", n38, {0, 0, 0}, 80, n38 + ", A solved at 241 (+): rank 2",
       "1 result left to reveal"},
      {"over both lines, in place of the count", n71, {0, 0, 0}, 80, n71 + ", A",
       "solved at minute 241 (+): stays at rank 2"},
      {"the name shortened at a word where the second line names awards, which are shortened "
       "at a word too",
       n71, {1, 1, 1}, 80,
       "University of Somewhere Nice and Far Away from\xe2\x80\xa6, A solved at 241 (+): rank 2",
       "Silver medal: University of Somewhere Nice and Far Away from Everything Else\xe2\x80\xa6"},
      {"a wide window: whole", n71, {1, 1, 1}, 200,
       "Revealed: " + n71 + ", A solved at minute 241 (+): stays at rank 2",
       "Silver medal: " + n71},
  };
  const Utf8Charset utf8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Contest contest = longNameContest(c.name);
    Reveal reveal(contest, rulesFor(contest), kFreeze, c.medals);
    ASSERT_TRUE(reveal.forward());
    const std::array<SummaryLine, 2> lines =
        ceremonyLines(contest, reveal, reveal.standings(), c.columns, &utf8);
    EXPECT_EQ(textOf(lines[0]), c.first);
    EXPECT_EQ(textOf(lines[1]), c.second);
    // Files and pipes: whole.
    const std::array<SummaryLine, 2> whole = ceremonyLines(contest, reveal, reveal.standings());
    EXPECT_EQ(textOf(whole[0]), "Revealed: " + c.name + ", A solved at minute 241 (+): stays at rank 2");
  }
}

// Columns go by the output's characters: a control character shows as "?", a wide one takes
// two columns; where the output is not UTF-8 the cut is marked "~".
TEST(CeremonyLines, FitTheWindowByTheColumnsShown) {
  const std::string wide = "\xe6\x9d\xb1\xe4\xba\xac\xe5\xa4\xa7\xe5\xad\xa6";  // 東京大学: 8 columns
  const Contest contest = longNameContest(wide + " Team\x1b One");
  Reveal reveal(contest, rulesFor(contest), kFreeze, Medals{1, 1, 1});
  ASSERT_TRUE(reveal.forward());
  const Utf8Charset utf8;
  // "Revealed: " (10 columns), the name (8 + 10) and ", A solved at minute 241 (+): stays at
  // rank 2" (45): 73 columns, 74 with the space before it.
  EXPECT_EQ(textOf(ceremonyLines(contest, reveal, reveal.standings(), 74, &utf8)[0]),
            "Revealed: " + wide + " Team\x1b One, A solved at minute 241 (+): stays at rank 2");
  EXPECT_EQ(textOf(ceremonyLines(contest, reveal, reveal.standings(), 73, &utf8)[0]),
            wide + " Team\x1b One, A solved at minute 241 (+): stays at rank 2");
  const SingleByteCharset ascii;
  EXPECT_EQ(textOf(ceremonyLines(contest, reveal, reveal.standings(), 30, &ascii)[1]),
            "Silver medal: " + wide + "~");
}

}  // namespace
