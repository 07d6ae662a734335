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
#include "standings/settled_awards.h"
#include "support/native_text.h"
#include "support/output_target.h"

namespace {

// How the contest's texts go out: to a terminal, masked as the table masks them; the CSV's
// formulas guarded unless --csv-raw.
struct ExportTexts {
  bool terminal = false;
  bool csvRaw = false;
};

// What a writer is given beside the contest and the options.
struct ExportBoard {
  const Standings& standings;
  const BoardFacts& facts;
  int32_t refreshSeconds;
};

using Writer = void (*)(const Contest&, const ExportBoard&, const Options&, const ExportTexts&,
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
     [](const Contest& contest, const ExportBoard& board, const Options&, const ExportTexts&,
        std::ostream& out) { writeTable(contest, board.standings, out); }},
    {"csv", OutputFormat::kCsv, "",
     [](const Contest& contest, const ExportBoard& board, const Options&,
        const ExportTexts& texts, std::ostream& out) {
       CsvTexts csv;
       csv.guardFormulas = !texts.csvRaw;
       csv.masked = texts.terminal;
       writeCsv(contest, board.standings, out, csv, board.facts);
     }},
    {"json", OutputFormat::kJson, "",
     [](const Contest& contest, const ExportBoard& board, const Options&, const ExportTexts&,
        std::ostream& out) { writeJson(contest, board.standings, out, board.facts); }},
    {"html", OutputFormat::kHtml, "a page of its own",
     [](const Contest& contest, const ExportBoard& board, const Options& options,
        const ExportTexts& texts, std::ostream& out) {
       HtmlOptions page;
       page.medals = options.ceremony.medalsGiven ? &options.ceremony.medals : nullptr;
       page.projector = options.projector;
       page.masked = texts.terminal;
       page.refreshSeconds = board.refreshSeconds;
       writeHtml(contest, board.standings, out, page);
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

namespace {

// The facts the CSV and JSON carry: each row's possible ranks and the awards settled at the
// board's moment.
BoardFacts boardFacts(const Contest& contest, StandingsEngine& engine, const Medals& medals,
                      MemoryBudget& budget) {
  // By row the ranks, and the engine's totals now and at best, twice while it sorts them;
  // by team the totals at best.
  const uint64_t rows = engine.standings().rows.size();
  const uint64_t bytes = rows * (sizeof(RankRange) + 4 * sizeof(TeamTotals)) +
                         contest.teams.size() * sizeof(TeamTotals);
  budget.take(bytes, "the possible ranks");
  BoardFacts facts;
  facts.possibleRanks = engine.possibleRanks();
  const Standings& standings = engine.standings();
  const PendingRuns pending = pendingRunsOf(engine.index(), standings);
  facts.awards =
      settledAwards(contest, standings, facts.possibleRanks, pending, engine.rules(), medals);
  budget.give(bytes);
  return facts;
}

}  // namespace

bool writeStandingsExport(const Options& options, const Contest& contest,
                          StandingsEngine& engine, MemoryBudget& budget, int32_t refreshSeconds) {
  Writer writer = nullptr;
  for (const FormatRow& row : kFormats) {
    if (row.format == options.format) writer = row.write;
  }
  BoardFacts facts;
  if (options.format == OutputFormat::kCsv || options.format == OutputFormat::kJson) {
    try {
      facts = boardFacts(contest, engine, options.ceremony.medals, budget);
    } catch (const MemoryBudgetExceeded& error) {
      writeErrorLine("standings: " + messageText(options.runlogPath) + ": " + error.what());
      return false;
    }
  }
  const ExportTexts texts = textsOut(options);
  const ExportBoard board{engine.standings(), facts, refreshSeconds};
  return writtenOut(options, [&](std::ostream& out) {
    if (writer != nullptr) writer(contest, board, options, texts, out);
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
                      MemoryBudget& budget, HistoryMoment moment,
                      const std::vector<uint8_t>& onBoard) {
  std::string reason;
  try {
    // The replay keeps a count for every team and problem beside what the standings keep:
    // it may not fit where they just did. Its memory goes back once the chart is made.
    const uint64_t replayBytes = rankHistoryBytes(contest);
    budget.take(replayBytes, "the chart's replay");
    RankHistory history;
    try {
      history = computeRankHistory(contest, rulesFor(contest), static_cast<size_t>(top), 1000,
                                   moment, onBoard.empty() ? nullptr : &onBoard);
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
