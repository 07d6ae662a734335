#include "export/html_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "export/markup_text.h"
#include "export_contest.h"

namespace {

std::string htmlOf(const ContestAt& at) {
  std::ostringstream out;
  writeHtml(at.contest, *at.standings, out);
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
  EXPECT_EQ(count(html, "overflow-x:auto"), 1u);
  for (const char* external : {"src=", "href=", "url(", "@import", "<script", "<link"}) {
    EXPECT_EQ(count(html, external), 0u) << external;
  }
  EXPECT_EQ(html.substr(html.size() - 8), "</html>\n");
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
  writeHtml(at.contest, *at.standings, masked, true);
  const std::string page = masked.str();
  EXPECT_NE(page.find(">Al?]2;X?pha<"), std::string::npos) << page;
  EXPECT_NE(page.find(">Be???ta<"), std::string::npos) << page;
  EXPECT_NE(page.find("<h1>C??up</h1>"), std::string::npos) << page;
  EXPECT_EQ(page.find("\xe2\x80\xae"), std::string::npos);
  const std::string plain = htmlOf(at);
  EXPECT_NE(plain.find(">Be\xe2\x80\xaeta<"), std::string::npos);
}

}  // namespace
