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

bool writeStandingsExport(OutputFormat format, const Contest& contest, const Standings& standings) {
  auto write = [&](std::ostream& out) {
    switch (format) {
      case OutputFormat::kTable:
        writeTable(contest, standings, out);
        break;
      case OutputFormat::kCsv:
        writeCsv(contest, standings, out);
        break;
      case OutputFormat::kJson:
        writeJson(contest, standings, out);
        break;
      case OutputFormat::kHtml:
        writeHtml(contest, standings, out);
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
  if (!reason.empty()) writeErrorLine("standings: cannot write the standings: " + reason);
  return false;
}

bool writeHistoryFile(const std::string& path, const Contest& contest, int32_t top) {
  std::string reason;
  try {
    // The replay keeps a count for every team and problem, a third of what the standings
    // keep: it may not fit where they just did.
    const RankHistory history =
        computeRankHistory(contest, rulesFor(contest), static_cast<size_t>(top));
    auto write = [&](std::ostream& out) { writeHistoryChart(contest, history, out); };
    if (writeFileWhole(path, write, reason)) return true;
  } catch (const std::exception& error) {
    reason = error.what();
  }
  writeErrorLine("standings: cannot write '" + messageText(path) + "': " + reason);
  return false;
}
