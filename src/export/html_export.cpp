#include "export/html_export.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "export/board_facts.h"
#include "export/export_texts.h"
#include "export/markup_text.h"
#include "export/output_chunks.h"
#include "export/row_loop.h"
#include "text/charset.h"

namespace {

// The page scrolls as a whole, sideways too on a narrow screen, so that the header row can
// stick to the top of the window while the rows pass under it.
constexpr std::string_view kStyle =
    "body{margin:1rem;font-family:system-ui,-apple-system,\"Segoe UI\",Roboto,sans-serif;"
    "color:#1b1b1b;background:#fff}\n"
    "h1{font-size:1.35rem;margin:0 0 .25rem}\n"
    ".moment{margin:0 0 .75rem;color:#555}\n"
    "table{border-collapse:separate;border-spacing:0;font-variant-numeric:tabular-nums}\n"
    "th,td{padding:.3rem .45rem;border-bottom:1px solid #e2e2e2;text-align:center;"
    "white-space:nowrap}\n"
    "thead th{background:#f3f3f3;border-bottom:2px solid #bbb;position:sticky;top:0;z-index:1}\n"
    "th.team,td.team{text-align:left}\n"
    "td.rank,td.num{text-align:right}\n"
    ".ok{background:#dcf3dc;color:#0b6b0b;font-weight:600}\n"
    ".no{background:#fbe0e0;color:#b00000}\n"
    ".ok.first{background:#1c8c1c;color:#fff}\n"
    ".pending{background:#dce6fb;color:#1d4fb8;font-weight:600}\n"
    "td.org{text-align:left;color:#444}\n"
    ".country{color:#777;font-size:.85em}\n"
    ".gold>.rank,.gold>.team,.gold>.num,span.gold{background:#f6e27a}\n"
    ".silver>.rank,.silver>.team,.silver>.num,span.silver{background:#dcdfe4}\n"
    ".bronze>.rank,.bronze>.team,.bronze>.num,span.bronze{background:#eec39a}\n"
    ".legend{margin:.75rem 0 0;color:#555;font-size:.9rem}\n"
    ".legend span{display:inline-block;padding:0 .4rem;margin:0 .25rem 0 .75rem}\n"
    ".legend span:first-child{margin-left:0}\n"
    "@media (max-width:600px){body{margin:.5rem}th,td{padding:.25rem .3rem}}\n";

// For a projector: type large enough to read across a hall, and the board in a window of its
// own whose rows roll up under the header, slowly, and start again from the top; no script.
constexpr std::string_view kProjectorStyle =
    "body{margin:.5rem 1rem;overflow:hidden}\n"
    ".legend{display:none}\n"
    "h1{font-size:1.6rem}\n"
    ".board{height:calc(100vh - 6rem);overflow:hidden}\n"
    ".board tbody{animation:roll linear infinite}\n"
    "@keyframes roll{0%,6%{transform:translateY(0)}"
    "94%,100%{transform:translateY(min(0px,calc(100vh - 9rem - 100%)))}}\n";

// The widths of the board's columns in ems, roughly, for type as large as lets the whole
// board fit the width of the window: the rank, a character of a name (and the cell's
// padding), a problem, and the two totals.
constexpr double kRankEms = 3.2;
constexpr double kNameColumnEms = 0.58;
constexpr double kCellPaddingEms = 0.9;
constexpr double kProblemEms = 2.5;
constexpr double kTotalsEms = 8.8;
constexpr double kLargestTypePixels = 44;

// A projector's board rolls this many seconds a row, and at least this long in all.
constexpr int64_t kRollSecondsPerRow = 2;
constexpr int64_t kShortestRollSeconds = 30;

template <size_t N>
char* put(char* at, const char (&literal)[N]) {
  std::memcpy(at, literal, N - 1);
  return at + N - 1;
}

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

// A row of the table: the rank and the team (and its organisation), a cell per problem, the
// totals.
struct HtmlRows {
  // The longest cell, with a minute and a count of eleven characters each, is 81.
  size_t longestCell() const { return 96; }

  void beginRow(std::string& text, const BoardRow& row) {
    const Medal medal = medals != nullptr ? medalForRank(row.row.rank, *medals) : Medal::kNone;
    text.append(medal == Medal::kGold     ? "<tr class=\"gold\"><td class=\"rank\">"
                : medal == Medal::kSilver ? "<tr class=\"silver\"><td class=\"rank\">"
                : medal == Medal::kBronze ? "<tr class=\"bronze\"><td class=\"rank\">"
                                          : "<tr><td class=\"rank\">");
    appendNumber(text, row.row.rank);
    text.append("</td><td class=\"team\">");
    contestText.append(text, row.team.name);
    text.append("</td>");
    if (organizations) appendOrganization(text, row.row.team);
  }
  void appendOrganization(std::string& text, uint32_t team) {
    const Organization* organization = contest.organizationOf(team);
    if (organization == nullptr) {
      text.append("<td class=\"org\"></td>");
      return;
    }
    text.append("<td class=\"org\"");
    if (!organization->formalName.empty()) {
      text.append(" title=\"");
      contestText.append(text, organization->formalName);
      text.push_back('"');
    }
    text.push_back('>');
    contestText.append(text, organization->name);
    if (!organization->country.empty()) {
      text.append(" <span class=\"country\">");
      contestText.append(text, organization->country);
      text.append("</span>");
    }
    text.append("</td>");
  }
  char* cell(char* at, const BoardCell& entry) {
    const Cell& cell = entry.cell;
    if (cell.solved != 1 && cell.pending != 0) {
      // Its N counts the rejections too; the title tells the submissions not judged.
      const int32_t unjudged = cell.pending - cell.rejectCount;
      at = put(at, "<td class=\"pending\" title=\"");
      at = std::to_chars(at, at + 11, unjudged).ptr;
      at = unjudged == 1 ? put(at, " submission not judged yet\">")
                         : put(at, " submissions not judged yet\">");
      at = putText(at, CellText(cell).view());
      return put(at, "</td>");
    }
    if (cell.acceptMinute == -1) return put(at, "<td></td>");
    if (cell.solved != 1) {
      at = put(at, "<td class=\"no\">");
    } else {
      at = entry.firstToSolve ? put(at, "<td class=\"ok first\" title=\"first to solve, minute ")
                              : put(at, "<td class=\"ok\" title=\"minute ");
      at = std::to_chars(at, at + 11, cell.acceptMinute).ptr;
      at = put(at, "\">");
    }
    at = putText(at, CellText(cell).view());
    return put(at, "</td>");
  }
  void endRow(std::string& text, const BoardRow& row) {
    text.append("<td class=\"num\">");
    appendNumber(text, row.row.solvedCount);
    text.append("</td><td class=\"num\">");
    appendNumber(text, row.row.penalty);
    text.append("</td></tr>\n");
  }

  const Medals* medals;
  ContestText& contestText;
  const Contest& contest;
  bool organizations;
};

}  // namespace

void writeHtml(const Contest& contest, const Standings& standings, std::ostream& out,
               const HtmlOptions& options) {
  ContestText contestText(options.masked);
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  const bool organizations = !contest.organizations.empty();
  OutputChunks chunks(out);
  std::string& text = chunks.text();
  text.append(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n");
  if (options.refreshSeconds > 0) {
    text.append("<meta http-equiv=\"refresh\" content=\"");
    appendNumber(text, options.refreshSeconds);
    text.append("\"/>\n");
  }
  text.append("<title>");
  if (contest.contestName.empty()) {
    text.append("Standings");
  } else {
    contestText.append(text, contest.contestName);
  }
  text.append("</title>\n<style>\n").append(kStyle);
  if (options.projector) {
    const Utf8Charset charset;
    size_t longestName = 4;
    size_t longestOrganization = 0;
    for (const StandingsRow& row : standings.rows) {
      longestName = std::max(longestName, shownColumns(charset, contest.teams[row.team].name));
      if (const Organization* organization = contest.organizationOf(row.team)) {
        // The name, a gap and the country's code.
        longestOrganization =
            std::max(longestOrganization, shownColumns(charset, organization->name) + 1 +
                                              shownColumns(charset, organization->country));
      }
    }
    if (organizations) longestName += std::max<size_t>(longestOrganization, 12);
    const double ems = kRankEms + kNameColumnEms * static_cast<double>(longestName) +
                       kCellPaddingEms + kProblemEms * static_cast<double>(problems) + kTotalsEms;
    // 96vw over the ems the board takes, in hundredths of a vw.
    const auto hundredths = static_cast<int64_t>(9600.0 / ems);
    appendNumber(text.append("html{font-size:min("), static_cast<int64_t>(kLargestTypePixels));
    appendNumber(text.append("px,"), hundredths / 100);
    text.push_back('.');
    text.push_back(static_cast<char>('0' + hundredths / 10 % 10));
    text.push_back(static_cast<char>('0' + hundredths % 10));
    text.append("vw)}\n");
    text.append(kProjectorStyle).append(".board tbody{animation-duration:");
    appendNumber(text, std::max(kShortestRollSeconds,
                                kRollSecondsPerRow * static_cast<int64_t>(standings.rows.size())));
    text.append("s}\n");
  }
  text.append("</style>\n</head>\n<body");
  if (options.projector) text.append(" class=\"projector\"");
  text.append(">\n<h1>");
  contestText.append(text, contest.contestName.empty() ? "Standings" : contest.contestName);
  text.append("</h1>\n<p class=\"moment\">Standings at ");
  appendMarkupText(text, titleMoment(contest, standings));
  text.append(
      "</p>\n<div class=\"board\">\n<table>\n<thead><tr><th>Rank</th>"
      "<th class=\"team\">Team</th>");
  if (organizations) text.append("<th class=\"team\">Organization</th>");
  for (size_t p = 0; p < problems; ++p) {
    text.append("<th>");
    contestText.append(text, problemLabel(contest, static_cast<int32_t>(p)));
    text.append("</th>");
  }
  text.append("<th>Solved</th><th>Penalty</th></tr></thead>\n<tbody>\n");
  HtmlRows rows{options.medals, contestText, contest, organizations};
  writeRows(contest, standings, rows, chunks);
  if (!chunks.good()) return;
  text.append(
      "</tbody>\n</table>\n</div>\n<p class=\"legend\" id=\"legend\">"
      "<span class=\"ok\">+2</span>solved, after 2 rejected runs "
      "<span class=\"ok first\">+</span>the first to solve the problem "
      "<span class=\"no\">-1</span>not solved yet, 1 rejected run");
  if (boardHasPendingCell(standings)) {
    text.append(
        " <span class=\"pending\">?3</span>pending: 3 runs, rejected or not judged yet");
  }
  if (options.medals != nullptr) {
    text.append(
        " <span class=\"gold\">gold</span><span class=\"silver\">silver</span>"
        "<span class=\"bronze\">bronze</span>medals");
  }
  text.append("</p>\n</body>\n</html>\n");
  chunks.finish();
}
