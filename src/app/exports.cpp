#include "app/exports.h"

#include <exception>

#include "app/message_text.h"
#include "app/output_file.h"
#include "export/csv_export.h"
#include "export/history_chart.h"
#include "export/html_export.h"
#include "export/json_export.h"
#include "export/table_export.h"
#include "standings/rank_history.h"
#include "standings/rules.h"
#include "support/native_text.h"
#include "support/output_target.h"

bool writeStandingsExport(const Options& options, const Contest& contest,
                          const Standings& standings) {
  // A terminal acts on what it is sent: a name holding ESC ] 2 ; could retitle the window.
  const bool terminal = standardOutputIsTerminal();
  CsvTexts csvTexts;
  csvTexts.guardFormulas = !options.csvRaw;
  csvTexts.masked = terminal;
  auto write = [&](std::ostream& out) {
    switch (options.format) {
      case OutputFormat::kTable:
        writeTable(contest, standings, out);
        break;
      case OutputFormat::kCsv:
        writeCsv(contest, standings, out, csvTexts);
        break;
      case OutputFormat::kJson:
        writeJson(contest, standings, out);
        break;
      case OutputFormat::kHtml:
        writeHtml(contest, standings, out, terminal);
        break;
      case OutputFormat::kScreen:
        break;
    }
  };
  std::string reason;
  try {
    if (writeStandardOutput(write, reason)) return true;
  } catch (const std::exception& error) {
    // An allocation that failed: the rows are built a piece at a time, but a piece can be
    // as large as a name.
    reason = error.what();
  }
  writeErrorLine("standings: cannot write the standings: " + reason);
  return false;
}

bool writeHistoryFile(const std::string& path, const Contest& contest, int32_t top,
                      MemoryBudget& budget) {
  std::string reason;
  try {
    // The replay keeps a count for every team and problem beside what the standings keep:
    // it may not fit where they just did. Its memory goes back once the chart is made.
    const uint64_t replayBytes = rankHistoryBytes(contest);
    budget.take(replayBytes, "the chart's replay");
    RankHistory history;
    try {
      history = computeRankHistory(contest, rulesFor(contest), static_cast<size_t>(top));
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
