/*
 * Renders a rank-history chart to SVG and checks the text of the result by substring search and
 * counting. computeRankHistory follows the top teams under the contest's own rules, and
 * writeHistoryChart writes the SVG. The tests cover the frame, colours and board order, the
 * escaping of names and titles, the cutting of long names, a contest with no teams, and many lines
 * told apart by dashes.
 */
#include "export/history_chart.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "export_contest.h"
#include "standings/rules.h"

namespace {

// The history is computed with the same rules the engine would use for this contest; `top` is how
// many teams are followed, so the rest get no line.
std::string chartOf(const Contest& contest, size_t top) {
  const RankHistory history = computeRankHistory(contest, rulesFor(contest), top);
  std::ostringstream out;
  writeHistoryChart(contest, history, out);
  return out.str();
}

// The next search starts one past each hit, so overlapping matches count: "aa" is found 3 times in
// "aaaa".
size_t count(const std::string& text, std::string_view what) {
  size_t found = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++found;
  }
  return found;
}

// Alpha solves A at minute 1, Beta solves A and B at minutes 10 and 20, Gamma solves B at minute
// 30, and Delta has only a rejection, which gives the final order Beta, Alpha, Gamma, Delta.
Contest fourTeams(std::vector<std::string> names, std::string title = "Cup") {
  return makeContest(std::move(names), 2,
                     {{60, 1, 0, "OK"},
                      {600, 2, 0, "OK"},
                      {1200, 2, 1, "OK"},
                      {1800, 3, 1, "OK"},
                      {2400, 4, 0, "WA"}},
                     3600, std::move(title));
}

TEST(HistoryChart, ALineAndANamePerTeamEachInItsOwnColour) {
  const std::string svg = chartOf(fourTeams({"Alpha", "Beta", "Gamma", "Delta"}), 3);
  // rfind with position 0 can only match at 0, so this holds only when the SVG begins with the
  // prefix.
  EXPECT_EQ(
      svg.rfind(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"",
          0),
      0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // The lines, then a short leader to each name.
  EXPECT_EQ(count(svg, "<path stroke=\""), 3u);
  EXPECT_EQ(count(svg, "<path fill=\"none\" stroke=\""), 3u);
  std::set<std::string> colours;
  for (size_t at = svg.find("<path stroke=\""); at != std::string::npos;
       at = svg.find("<path stroke=\"", at + 1)) {
    // 14 is the length of `<path stroke="`, so this takes the seven characters of each line's
    // stroke value.
    colours.insert(svg.substr(at + 14, 7));
  }
  // Three distinct values for three lines means no two followed teams share a stroke.
  EXPECT_EQ(colours.size(), 3u);
  // Board order at the end: Beta (2 solved), Alpha, Gamma; Delta is not followed.
  const size_t beta = svg.find(">1. Beta</text>");
  const size_t alpha = svg.find(">2. Alpha</text>");
  const size_t gamma = svg.find(">3. Gamma</text>");
  EXPECT_NE(beta, std::string::npos);
  EXPECT_LT(beta, alpha);
  EXPECT_LT(alpha, gamma);
  EXPECT_EQ(svg.find("Delta"), std::string::npos);
  EXPECT_NE(svg.find("Rank of the top 3 teams at the end, minute by minute"), std::string::npos);
  EXPECT_EQ(count(svg, "<title>Cup</title>"), 1u);
  EXPECT_NE(svg.find(">0:00</text>"), std::string::npos);
  EXPECT_NE(svg.find(">1:00</text>"), std::string::npos);
  EXPECT_NE(svg.find("contest time (h:mm)"), std::string::npos);
}

TEST(HistoryChart, NamesAndTitleEscapedAndShownSafely) {
  // The names and title hold markup characters, a terminal escape, an invalid byte and non-ASCII
  // text; with top 4, every team is drawn.
  const std::string svg =
      chartOf(fourTeams({"<b>&\"'", "Esc\x1b[2J", "Bad\xff", "東京大学 Ω"}, "A<B>&C"), 4);
  EXPECT_EQ(svg.find("<b>"), std::string::npos);
  EXPECT_EQ(svg.find('\x1b'), std::string::npos);
  EXPECT_EQ(svg.find('\xff'), std::string::npos);
  EXPECT_NE(svg.find("&lt;b&gt;&amp;&quot;&#39;"), std::string::npos);
  EXPECT_NE(svg.find("Esc?[2J"), std::string::npos);
  EXPECT_NE(svg.find("Bad?"), std::string::npos);
  EXPECT_NE(svg.find("東京大学 Ω"), std::string::npos);
  EXPECT_EQ(count(svg, "<title>A&lt;B&gt;&amp;C</title>"), 1u);
}

TEST(HistoryChart, LongNamesAreCut) {
  const std::string name(200, 'x');
  const std::string svg = chartOf(fourTeams({name, "B", "C", "D"}), 4);
  // The 200-character name cannot appear whole; the cut keeps its first twenty characters and adds
  // a marker.
  EXPECT_EQ(svg.find(name), std::string::npos);
  EXPECT_NE(svg.find(std::string(20, 'x') + "\xe2\x80\xa6"), std::string::npos);
}

TEST(HistoryChart, NoTeams) {
  // With no teams there is a placeholder text and not a single path, yet the document still
  // closes.
  const std::string svg = chartOf(makeContest({}, 1, {}, 3600, "Empty"), 10);
  EXPECT_NE(svg.find(">No teams</text>"), std::string::npos);
  EXPECT_EQ(count(svg, "<path"), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(HistoryChart, ManyTeamsStillDrawnApart) {
  std::vector<std::string> names;
  std::vector<TestRun> runs;
  // Sixty teams each solve A, a minute apart, and all sixty are followed.
  for (int32_t i = 0; i < 60; ++i) {
    names.push_back("T" + std::to_string(i));
    runs.push_back({60 * (i + 1), i + 1, 0, "OK"});
  }
  const std::string svg = chartOf(makeContest(names, 1, runs, 7200), 60);
  EXPECT_EQ(count(svg, "<path stroke=\""), 60u);
  // Past the colours, dashes tell the lines apart.
  EXPECT_GE(count(svg, "stroke-dasharray"), 30u);
}

}  // namespace
