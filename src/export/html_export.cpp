#include "export/html_export.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "export/export_texts.h"
#include "export/markup_text.h"
#include "export/output_chunks.h"
#include "text/charset.h"

namespace {

constexpr std::string_view kStyle =
    "body{margin:1rem;font-family:system-ui,-apple-system,\"Segoe UI\",Roboto,sans-serif;"
    "color:#1b1b1b;background:#fff}\n"
    "h1{font-size:1.35rem;margin:0 0 .25rem}\n"
    ".moment{margin:0 0 .75rem;color:#555}\n"
    ".scroll{overflow-x:auto;-webkit-overflow-scrolling:touch}\n"
    "table{border-collapse:collapse;font-variant-numeric:tabular-nums}\n"
    "th,td{padding:.3rem .45rem;border-bottom:1px solid #e2e2e2;text-align:center;"
    "white-space:nowrap}\n"
    "thead th{background:#f3f3f3;border-bottom:2px solid #bbb}\n"
    "th.team,td.team{text-align:left}\n"
    "td.rank,td.num{text-align:right}\n"
    ".ok{background:#dcf3dc;color:#0b6b0b;font-weight:600}\n"
    ".no{background:#fbe0e0;color:#b00000}\n"
    ".ok.first{background:#1c8c1c;color:#fff}\n"
    ".legend{margin:.75rem 0 0;color:#555;font-size:.9rem}\n"
    ".legend span{display:inline-block;padding:0 .4rem;margin:0 .25rem 0 .75rem}\n"
    ".legend span:first-child{margin-left:0}\n"
    "@media (max-width:600px){body{margin:.5rem}th,td{padding:.25rem .3rem}}\n";

// A cell of the table, built in place: a large contest has millions of them.
class HtmlCell {
 public:
  HtmlCell(const Cell& cell, bool first) {
    if (cell.acceptMinute == -1) {
      put("<td></td>");
      return;
    }
    if (cell.solved != 1) {
      put("<td class=\"no\">");
    } else {
      if (first) {
        put("<td class=\"ok first\" title=\"first to solve, minute ");
      } else {
        put("<td class=\"ok\" title=\"minute ");
      }
      length_ = static_cast<size_t>(
          std::to_chars(text_ + length_, text_ + sizeof text_, cell.acceptMinute).ptr - text_);
      put("\">");
    }
    const CellText shown(cell);
    std::memcpy(text_ + length_, shown.view().data(), shown.view().size());
    length_ += shown.view().size();
    put("</td>");
  }
  std::string_view view() const { return std::string_view(text_, length_); }

 private:
  template <size_t N>
  void put(const char (&literal)[N]) {
    std::memcpy(text_ + length_, literal, N - 1);
    length_ += N - 1;
  }
  char text_[96];  // the longest cell, with a minute and a count of eleven characters, is 81
  size_t length_ = 0;
};

// A text of the contest, masked first where the page goes to a terminal.
class ContestText {
 public:
  explicit ContestText(bool masked) : masked_(masked) {}
  void append(std::string& out, std::string_view text) {
    if (!masked_) {
      appendMarkupText(out, text);
      return;
    }
    shown_.clear();
    appendShown(Utf8Charset(), text, shown_);
    appendMarkupText(out, shown_);
  }

 private:
  bool masked_;
  std::string shown_;
};

}  // namespace

void writeHtml(const Contest& contest, const Standings& standings, std::ostream& out, bool masked) {
  ContestText contestText(masked);
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  OutputChunks chunks(out);
  std::string& text = chunks.text();
  text.append(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>");
  if (contest.contestName.empty()) {
    text.append("Standings");
  } else {
    contestText.append(text, contest.contestName);
  }
  text.append("</title>\n<style>\n").append(kStyle).append("</style>\n</head>\n<body>\n<h1>");
  contestText.append(text, contest.contestName.empty() ? "Standings" : contest.contestName);
  text.append("</h1>\n<p class=\"moment\">Standings at ");
  appendMarkupText(text, momentText(contest, standings));
  text.append(
      "</p>\n<div class=\"scroll\">\n<table>\n<thead><tr><th>Rank</th>"
      "<th class=\"team\">Team</th>");
  for (size_t p = 0; p < problems; ++p) {
    text.append("<th>");
    contestText.append(text, problemLabel(contest, static_cast<int32_t>(p)));
    text.append("</th>");
  }
  text.append("<th>Solved</th><th>Penalty</th></tr></thead>\n<tbody>\n");
  for (size_t i = 0; i < standings.rows.size(); ++i) {
    prefetchRowAhead(contest, standings, i);
    const StandingsRow& row = standings.rows[i];
    if (!chunks.good()) return;
    text.append("<tr><td class=\"rank\">");
    appendNumber(text, row.rank);
    text.append("</td><td class=\"team\">");
    contestText.append(text, contest.teams[row.team].name);
    text.append("</td>");
    const Cell* cells = standings.cellsOf(row.team);
    for (size_t p = 0; p < problems; ++p) {
      text.append(
          HtmlCell(cells[p], firstToSolve(standings, row.team, static_cast<int32_t>(p))).view());
    }
    text.append("<td class=\"num\">");
    appendNumber(text, row.solvedCount);
    text.append("</td><td class=\"num\">");
    appendNumber(text, row.penalty);
    text.append("</td></tr>\n");
    chunks.lineDone();
  }
  text.append(
      "</tbody>\n</table>\n</div>\n<p class=\"legend\"><span class=\"ok\">+2</span>solved, "
      "after 2 rejected runs <span class=\"ok first\">+</span>the first to solve the problem "
      "<span class=\"no\">-1</span>not solved yet, 1 rejected run</p>\n</body>\n</html>\n");
  chunks.finish();
}
