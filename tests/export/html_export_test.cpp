#include "export/html_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "export/markup_text.h"
#include "export_contest.h"

namespace {

std::string htmlOf(const ContestAt& at, const HtmlOptions& options = {}) {
  std::ostringstream out;
  writeHtml(at.contest, *at.standings, out, options);
  return out.str();
}

size_t count(const std::string& text, std::string_view what) {
  size_t found = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++found;
  }
  return found;
}

TEST(MarkupText, EscapedAndMadeValid) {
  struct Case {
    std::string text;
    std::string markup;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"<script>alert(\"x\")</script>", "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"},
      {"Tom & Jerry's", "Tom &amp; Jerry&#39;s"},
      {"&amp;", "&amp;amp;"},
      {"Ω東", "Ω東"},
      {"tab\there", "tab\there"},
      {"bell\x07", "bell\xEF\xBF\xBD"},
      {"del\x7f", "del\xEF\xBF\xBD"},
      {"c1\xc2\x85", "c1\xEF\xBF\xBD"},
      {"bad\xff", "bad\xEF\xBF\xBD"},
      {"nonchar\xef\xbf\xbe", "nonchar\xEF\xBF\xBD"},
      {std::string("nul\0", 4), "nul\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendMarkupText(out, c.text);
    EXPECT_EQ(out, c.markup) << c.text;
  }
}

TEST(HtmlExport, EveryTextEscaped) {
  const ContestAt at(makeContest({"<b>Bold</b> & \"Quoted\"", "O'Neil <script>"}, 1,
                                 {{60, 1, 0, "OK"}}, 18000, "<Cup> & \"Final\""));
  const std::string html = htmlOf(at);
  EXPECT_EQ(count(html, "<script"), 0u);
  EXPECT_EQ(count(html, "<b>"), 0u);
  EXPECT_EQ(count(html, "<Cup>"), 0u);
  EXPECT_EQ(count(html, "&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;Quoted&quot;"), 1u);
  EXPECT_EQ(count(html, "O&#39;Neil &lt;script&gt;"), 1u);
  EXPECT_EQ(count(html, "<title>&lt;Cup&gt; &amp; &quot;Final&quot;</title>"), 1u);
  EXPECT_EQ(count(html, "<h1>&lt;Cup&gt; &amp; &quot;Final&quot;</h1>"), 1u);
}

TEST(HtmlExport, SelfContainedPageForPhones) {
  const ContestAt at(makeContest({"A"}, 1, {}));
  const std::string html = htmlOf(at);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
  EXPECT_EQ(count(html, "<meta charset=\"utf-8\"/>"), 1u);
  EXPECT_EQ(count(html, "name=\"viewport\""), 1u);
  // The header row sticks to the top of the window; nothing cuts the table off sideways.
  EXPECT_EQ(count(html, "thead th{background:#f3f3f3;border-bottom:2px solid #bbb;"
                        "position:sticky;top:0;"),
            1u);
  EXPECT_EQ(count(html, "overflow"), 0u);
  for (const HtmlOptions& options : {HtmlOptions{}, HtmlOptions{nullptr, true}}) {
    const std::string page = htmlOf(at, options);
    for (const char* external : {"src=", "href=", "url(", "@import", "<script", "<link"}) {
      EXPECT_EQ(count(page, external), 0u) << external;
    }
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
  }
}

// With medals, the rows of medal ranks are shaded; teams that share a rank share its medal.
TEST(HtmlExport, MedalRanksShaded) {
  // Ranks 1, 2, 2, 4, 5; gold to rank 1, silver to 2, bronze to 4: Alpha gold, Beta and
  // Gamma silver (they share rank 2), Delta bronze.
  const ContestAt at(makeContest({"Alpha", "Beta", "Gamma", "Delta", "Eps"}, 2,
                                 {{60, 1, 0, "OK"},
                                  {60, 1, 1, "OK"},
                                  {120, 2, 0, "OK"},
                                  {120, 3, 0, "OK"},
                                  {180, 4, 0, "OK"}}));
  const Medals medals{1, 1, 2};
  const std::string html = htmlOf(at, HtmlOptions{&medals, false});
  EXPECT_EQ(count(html, "<tr class=\"gold\"><td class=\"rank\">1</td><td class=\"team\">Alpha"),
            1u);
  EXPECT_EQ(count(html, "<tr class=\"silver\"><td class=\"rank\">2</td>"), 2u);
  EXPECT_EQ(count(html, "<tr class=\"bronze\"><td class=\"rank\">4</td><td class=\"team\">Delta"),
            1u);
  EXPECT_EQ(count(html, "<tr><td class=\"rank\">5</td><td class=\"team\">Eps"), 1u);
  EXPECT_EQ(count(html, "<span class=\"gold\">gold</span>"), 1u) << "in the legend";
  // Without medals, none.
  const std::string plain = htmlOf(at);
  EXPECT_EQ(count(plain, "<tr class="), 0u);
  EXPECT_EQ(count(plain, "<span class=\"gold\">"), 0u);
}

// For a projector: large type and the board rolling up under its header, longer for more
// rows, by style alone.
TEST(HtmlExport, ForAProjector) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("Team " + std::to_string(i));
  const ContestAt at(makeContest(names, 1, {}));
  const std::string html = htmlOf(at, HtmlOptions{nullptr, true});
  EXPECT_EQ(count(html, "<body class=\"projector\">"), 1u);
  EXPECT_EQ(count(html, "@keyframes roll{"), 1u);
  EXPECT_EQ(count(html, ".board tbody{animation-duration:80s}"), 1u) << "two seconds a row";
  // Type as large as lets the board fit the window's width: "Team 10" and a problem.
  EXPECT_EQ(count(html, "html{font-size:min(44px,4.93vw)}"), 1u);
  const ContestAt few(makeContest({"A", "B"}, 1, {}));
  EXPECT_EQ(count(htmlOf(few, HtmlOptions{nullptr, true}), ".board tbody{animation-duration:30s}"),
            1u)
      << "at least thirty seconds";
  EXPECT_EQ(count(htmlOf(at), "projector"), 0u);
  EXPECT_EQ(count(htmlOf(at), "@keyframes"), 0u);
}

TEST(HtmlExport, CellsCarryTheScreensColoursAndTheFirstSolve) {
  const ContestAt at(
      makeContest({"Alpha", "Beta"}, 3,
                  {{60, 1, 0, "OK"}, {100, 2, 0, "WA"}, {200, 2, 0, "OK"}, {300, 2, 1, "WA"}}));
  const std::string html = htmlOf(at);
  EXPECT_EQ(count(html, "<td class=\"ok first\" title=\"first to solve, minute 1\">+</td>"), 1u);
  EXPECT_EQ(count(html, "<td class=\"ok\" title=\"minute 4\">+1</td>"), 1u);
  EXPECT_EQ(count(html, "<td class=\"no\">-1</td>"), 1u);
  // Alpha's B and C, and Beta's C.
  EXPECT_EQ(count(html, "<td></td>"), 3u);
  EXPECT_EQ(count(html, "<tr>"), 3u);  // the heading and two teams
  EXPECT_EQ(count(html, "<th>A</th><th>B</th><th>C</th>"), 1u);
  EXPECT_EQ(count(html, "Standings at minute 300 of 300, 4 runs"), 1u);
}

// A frozen feed: pending cells in a style of their own with a line in the legend, how far
// the feed reaches beside the moment, and the organisations in a column of their own, the
// formal name as its title.
TEST(HtmlExport, AFrozenFeedWithOrganisations) {
  const ContestAt at(frozenFeed());
  const std::string html = htmlOf(at);
  EXPECT_EQ(count(html, "<td class=\"pending\" title=\"1 submission not judged yet\">?2</td>"),
            2u);
  EXPECT_EQ(count(html, "<span class=\"pending\">?3</span>"), 1u) << "in the legend";
  EXPECT_EQ(count(html, ".pending{"), 1u);
  EXPECT_EQ(count(html,
                  "Standings at minute 300 of 300, 5 runs; the feed: frozen at 4:00, 2 pending"),
            1u);
  EXPECT_EQ(count(html, "<th class=\"team\">Organization</th><th>A</th>"), 1u);
  EXPECT_EQ(count(html, "<td class=\"org\" title=\"KTH Royal Institute of Technology\">KTH "
                        "<span class=\"country\">SWE</span></td>"),
            1u);
  EXPECT_EQ(count(html, "<td class=\"org\">ITMO</td>"), 1u);
  EXPECT_EQ(count(html, "<td class=\"org\"></td>"), 1u);
  // A run log's page has none of it.
  const std::string runlog =
      htmlOf(ContestAt(makeContest({"Alpha"}, 1, {{60, 1, 0, "WA"}}, 18000, "Cup")));
  EXPECT_EQ(count(runlog, "class=\"pending\""), 0u);
  EXPECT_EQ(count(runlog, "class=\"org\""), 0u);
  EXPECT_EQ(count(runlog, "the feed"), 0u);
}

// A page written anew while a contest runs asks the browser to load it again.
TEST(HtmlExport, RefreshedEverySoOften) {
  const ContestAt at(makeContest({"Alpha"}, 1, {}));
  HtmlOptions options;
  options.refreshSeconds = 30;
  EXPECT_EQ(count(htmlOf(at, options), "<meta http-equiv=\"refresh\" content=\"30\"/>"), 1u);
  EXPECT_EQ(count(htmlOf(at), "http-equiv"), 0u);
}

TEST(HtmlExport, EmptyContest) {
  const ContestAt at(makeContest({}, 0, {}, 0, ""));
  const std::string html = htmlOf(at);
  EXPECT_EQ(count(html, "<title>Standings</title>"), 1u);
  EXPECT_EQ(count(html, "<tbody>\n</tbody>"), 1u);
}

// To a terminal the contest's texts are masked as the table masks them before they are
// escaped; to a file they go as they are (controls as U+FFFD, which markup cannot hold).
TEST(HtmlExport, MaskedForATerminal) {
  const ContestAt at(
      makeContest({"Al\x1b]2;X\x07pha", "Be\xe2\x80\xaeta"}, 1, {}, 60, "C\xc2\x9bup"));
  std::ostringstream masked;
  HtmlOptions toATerminal;
  toATerminal.masked = true;
  writeHtml(at.contest, *at.standings, masked, toATerminal);
  const std::string page = masked.str();
  EXPECT_NE(page.find(">Al?]2;X?pha<"), std::string::npos) << page;
  EXPECT_NE(page.find(">Be???ta<"), std::string::npos) << page;
  EXPECT_NE(page.find("<h1>C??up</h1>"), std::string::npos) << page;
  EXPECT_EQ(page.find("\xe2\x80\xae"), std::string::npos);
  const std::string plain = htmlOf(at);
  EXPECT_NE(plain.find(">Be\xe2\x80\xaeta<"), std::string::npos);
}

}  // namespace
