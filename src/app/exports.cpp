#include "app/exports.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/message_text.h"
#include "app/output_file.h"
#include "export/csv_export.h"
#include "export/diff_export.h"
#include "export/history_chart.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/table_export.h"
#include "standings/rank_history.h"
#include "standings/rules.h"
#include "support/native_text.h"
#include "support/output_target.h"

namespace {

// How the contest's texts go out: to a terminal, masked as the table masks them; the CSV's
// formulas guarded unless --csv-raw.
struct ExportTexts {
  bool terminal = false;
  bool csvRaw = false;
};

using Writer = void (*)(const Contest&, const Standings&, const Options&, const ExportTexts&,
                        std::ostream&);

// The formats of --format, in the order --help tells them.
struct FormatRow {
  std::string_view name;
  OutputFormat format;
  std::string_view words;  // for --help; empty for none
  Writer write;            // null for the screen, which the console writes
};

constexpr FormatRow kFormats[] = {
    {"screen", OutputFormat::kScreen, "the default", nullptr},
    {"table", OutputFormat::kTable, "plain text, lined up",
     [](const Contest& contest, const Standings& standings, const Options&, const ExportTexts&,
        std::ostream& out) { writeTable(contest, standings, out); }},
    {"csv", OutputFormat::kCsv, "",
     [](const Contest& contest, const Standings& standings, const Options&,
        const ExportTexts& texts, std::ostream& out) {
       CsvTexts csv;
       csv.guardFormulas = !texts.csvRaw;
       csv.masked = texts.terminal;
       writeCsv(contest, standings, out, csv);
     }},
    {"json", OutputFormat::kJson, "",
     [](const Contest& contest, const Standings& standings, const Options&, const ExportTexts&,
        std::ostream& out) { writeJson(contest, standings, out); }},
    {"html", OutputFormat::kHtml, "a page of its own",
     [](const Contest& contest, const Standings& standings, const Options& options,
        const ExportTexts& texts, std::ostream& out) {
       HtmlOptions page;
       page.medals = options.ceremony.medalsGiven ? &options.ceremony.medals : nullptr;
       page.projector = options.projector;
       page.masked = texts.terminal;
       writeHtml(contest, standings, out, page);
     }},
};

// The items as a list: "a, b, c or d".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace

std::optional<OutputFormat> formatNamed(std::string_view name) {
  for (const FormatRow& row : kFormats) {
    if (row.name == name) return row.format;
  }
  return std::nullopt;
}

std::string formatNames() {
  std::vector<std::string> names;
  for (const FormatRow& row : kFormats) names.emplace_back(row.name);
  return listed(names);
}

std::string formatsDescribed() {
  std::vector<std::string> described;
  for (const FormatRow& row : kFormats) {
    std::string text(row.name);
    if (!row.words.empty()) text.append(" (").append(row.words).append(")");
    described.push_back(std::move(text));
  }
  return listed(described);
}

namespace {

// Writes by `write` to --output's file, whole, or else to standard output; false, telling
// why, when that fails.
template <class Write>
bool writtenOut(const Options& options, const Write& write) {
  std::string reason;
  try {
    if (options.outputPath.empty() ? writeStandardOutput(write, reason)
                                   : writeFileWhole(options.outputPath, write, reason)) {
      return true;
    }
  } catch (const std::exception& error) {
    // An allocation that failed: the rows are built a piece at a time, but a piece can be
    // as large as a name.
    reason = error.what();
  }
  if (options.outputPath.empty()) {
    writeErrorLine("standings: cannot write the standings: " + reason);
  } else {
    writeErrorLine("standings: cannot write '" + messageText(options.outputPath) + "': " +
                   reason);
  }
  return false;
}

// How the texts go out now. A terminal acts on what it is sent: a name holding ESC ] 2 ;
// could retitle the window.
ExportTexts textsOut(const Options& options) {
  ExportTexts texts;
  texts.terminal = options.outputPath.empty() && standardOutputIsTerminal();
  texts.csvRaw = options.csvRaw;
  return texts;
}

}  // namespace

bool writeStandingsExport(const Options& options, const Contest& contest,
                          const Standings& standings) {
  Writer writer = nullptr;
  for (const FormatRow& row : kFormats) {
    if (row.format == options.format) writer = row.write;
  }
  const ExportTexts texts = textsOut(options);
  return writtenOut(options, [&](std::ostream& out) {
    if (writer != nullptr) writer(contest, standings, options, texts, out);
  });
}

bool writeDiffExport(const Options& options, const Contest& contest, const Standings& a,
                     const Standings& b) {
  const int32_t top = options.topGiven ? options.top : 0;
  const std::vector<DiffRow> rows = standingsDiff(a, b, static_cast<size_t>(std::max(top, 0)));
  const ExportTexts texts = textsOut(options);
  return writtenOut(options, [&](std::ostream& out) {
    switch (options.format) {
      case OutputFormat::kCsv: {
        CsvTexts csv;
        csv.guardFormulas = !texts.csvRaw;
        csv.masked = texts.terminal;
        writeDiffCsv(contest, rows, out, csv);
        break;
      }
      case OutputFormat::kJson:
        writeDiffJson(contest, a, b, rows, out);
        break;
      case OutputFormat::kScreen:
      case OutputFormat::kTable:
      case OutputFormat::kHtml:  // refused with the options
        writeDiffTable(contest, a, b, rows, out);
        break;
    }
  });
}

bool writeHistoryFile(const std::string& path, const Contest& contest, int32_t top,
                      MemoryBudget& budget, HistoryMoment moment) {
  std::string reason;
  try {
    // The replay keeps a count for every team and problem beside what the standings keep:
    // it may not fit where they just did. Its memory goes back once the chart is made.
    const uint64_t replayBytes = rankHistoryBytes(contest);
    budget.take(replayBytes, "the chart's replay");
    RankHistory history;
    try {
      history = computeRankHistory(contest, rulesFor(contest), static_cast<size_t>(top), 1000,
                                   moment);
    } catch (...) {
      budget.give(replayBytes);
      throw;
    }
    budget.give(replayBytes);
    auto write = [&](std::ostream& out) { writeHistoryChart(contest, history, out); };
    if (writeFileWhole(path, write, reason)) return true;
  } catch (const std::exception& error) {
    reason = error.what();
  }
  writeErrorLine("standings: cannot write '" + messageText(path) + "': " + reason);
  return false;
}
