#include "view/standings_screen.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/prefetch.h"
#include "view/board_texts.h"
#include "view/board_view.h"
#include "text/text_format.h"

namespace {

constexpr std::string_view kNameIndent = "                                 ";  // 33 spaces
constexpr std::string_view kSeparator =
    " ----------------------------------------------------------------------------";
constexpr std::string_view kMinuteIndent =
    "                                                                    ";  // 68 spaces
constexpr std::string_view kCredit =
    "                                                   Author: Velmorandiskaufen";
// A name and the spaces after it fill this many columns, or the name and one space.
constexpr int64_t kNameColumns = 23;
// The lined-up layout gives names at least the room above and at most this much.
constexpr size_t kWidestAlignedName = 40;
// Held by no summary while there is nothing to report, and a team really named so cannot
// be told apart from that.
constexpr std::string_view kNoneMarker = "-1";

void writeSummaryDetails(ScreenStream& out, const Contest& contest, const CountedRun& counted,
                         bool lettersPastZ) {
  const Run& run = contest.runs[counted.run];
  // A feed's submission may come before the start; the run log's screen keeps its own form.
  out << (contest.format == ContestFormat::kFeed ? signedClockText(run.time) : clockText(run.time))
      << " " << fromRunlog(contest.teams[counted.team].name) << ", "
      << ProblemHeading{contest, run.problem, true, lettersPastZ} << " "
      << fromRunlog(contest.verdicts[run.verdict].text);
}

// A summary names the team it counted for; one whose name is the none marker "-1" cannot be
// told from nothing to report.
bool reported(const Contest& contest, const CountedRun& counted) {
  return counted.present && contest.teams[counted.team].name != kNoneMarker;
}

void writeOwnSummaries(const SummaryLine* lines, ScreenStream& out) {
  out << setGrey;
  for (int i = 0; i < 2; ++i) {
    out << " ";
    for (const TextPiece& piece : lines[i]) {
      if (piece.fromContest) {
        out << fromRunlog(piece.text);
      } else {
        out << std::string_view(piece.text);
      }
    }
    out << newline;
  }
}

void writeSummaries(const Contest& contest, const Standings& standings, bool lettersPastZ,
                    ScreenStream& out) {
  out << setGrey << " Last success "
      << ": ";
  if (reported(contest, standings.lastSuccess)) {
    writeSummaryDetails(out, contest, standings.lastSuccess, lettersPastZ);
  }
  out << newline;

  out << " Last submit " << width(3) << ": ";
  if (reported(contest, standings.lastSubmit)) {
    writeSummaryDetails(out, contest, standings.lastSubmit, lettersPastZ);
    const Run& run = contest.runs[standings.lastSubmit.run];
    // Only a rejection is the last submission with another verdict than "OK", and the test
    // it failed on is its own.
    if (contest.reportsTests && contest.verdicts[run.verdict].text != "OK") {
      out << " On Test " << run.testNumber;
    }
  }
  out << newline;
}

void writeHeader(const Contest& contest, const ScreenLayout& layout, ScreenStream& out) {
  const int64_t extraNameColumns =
      layout.nameColumns == 0 ? 0 : static_cast<int64_t>(layout.nameColumns) - (kNameColumns - 1);
  out << width(15) << setYellow << "Team" << width(12 + extraNameColumns) << " ";
  for (int32_t p = 0; p < contest.problemCount; ++p) {
    out << width(4) << ProblemHeading{contest, p, false};
  }
  out << width(7) << "Prob" << width(6) << "Time" << newline << setGrey;
}

// Without colours to place between them, a row's cells go to the stream as one text built
// in place at its end (in `scratch` where there is no room there): most cells are then one
// four-byte move. Built elsewhere, the text would be read back right after these small
// writes, which the processor cannot forward to one wide read: a stall on every row.
void writeUncolouredCells(const Cell* cells, size_t count, const CellTexts& texts,
                          std::string& scratch, ScreenStream& out) {
  constexpr size_t kLongestCell = 12;  // a sign and -2147483648
  char* const inPlace = out.roomFor(count * kLongestCell);
  if (inPlace == nullptr && scratch.size() < count * kLongestCell) {
    scratch.resize(count * kLongestCell);
  }
  char* const first = inPlace != nullptr ? inPlace : scratch.data();
  char* next = first;
  for (size_t p = 0; p < count; ++p) {
    const size_t index = cellIndex(cells[p]);
    if (index == CellTexts::kUntabled) {
      const CountText count = untabledCell(cells[p]);
      const std::string_view text = count;
      // A pending cell's "?N" can be narrower than its column.
      const size_t fill = CellTexts::kCellColumns - std::min(text.size(), CellTexts::kCellColumns);
      std::memset(next, ' ', fill);
      std::memcpy(next + fill, text.data(), text.size());
      next += fill + text.size();
    } else {
      std::memcpy(next, texts[index].data(), CellTexts::kCellColumns);
      next += CellTexts::kCellColumns;
    }
  }
  if (inPlace != nullptr) {
    out.wrote(static_cast<size_t>(next - first));
  } else {
    out << std::string_view(first, static_cast<size_t>(next - first));
  }
}

void writeRow(const Contest& contest, const Standings& standings, const StandingsRow& row,
              const ScreenLayout& layout, std::string& scratch, ScreenStream& out) {
  const std::string& name = contest.teams[row.team].name;
  out << width(3) << row.rank << " ";
  if (layout.nameColumns == 0) {
    const auto nameColumns = static_cast<int64_t>(out.columns(name));
    out << fromRunlog(name) << width(kNameColumns - nameColumns) << " ";
  } else {
    out << fitted(name, layout.nameColumns) << " ";
  }
  static const CellTexts kCellTexts;
  const Cell* cells = standings.cellsOf(row.team);
  const auto problems = static_cast<size_t>(std::max(standings.problemCount, 0));
  if (out.showsColours()) {
    for (size_t p = 0; p < problems; ++p) writeCell(cells[p], kCellTexts, out);
  } else {
    writeUncolouredCells(cells, problems, kCellTexts, scratch, out);
  }
  out << width(5) << row.solvedCount << width(6) << row.penalty << newline;
}

}  // namespace

void drawStandings(const Contest& contest, const Standings& standings, ScreenStream& out,
                   const ScreenLayout& layout) {
  clearScreen(out);
  out << newline;
  if (layout.board != nullptr) {
    // The view centres the title in its window, and its rule spans the window. A board of
    // some teams (a group's) has its name after the contest's.
    const size_t window = layout.board->windowColumns;
    const std::string& boardName = layout.board->boardName;
    const std::string_view joint = layout.board->utf8 ? " \xc2\xb7 " : " - ";  // 3 columns
    size_t title = out.columns(contest.contestName);
    if (!boardName.empty()) title += 3 + out.columns(boardName);
    if (title < window)
      out << width(static_cast<int64_t>((window - title) / 2)) << std::string_view();
    out << setGreen << fromRunlog(contest.contestName);
    if (!boardName.empty()) out << joint << fromRunlog(boardName);
    out << newline;
  } else {
    out << kNameIndent << setGreen << fromRunlog(contest.contestName) << newline;
  }
  if (layout.summaryLines != nullptr) {
    writeOwnSummaries(layout.summaryLines, out);
  } else {
    writeSummaries(contest, standings, layout.board != nullptr, out);
  }
  if (layout.board != nullptr) {
    const size_t window = layout.board->windowColumns;
    out << " " << std::string_view(std::string(window > 2 ? window - 2 : 0, '-')) << newline;
  } else {
    out << kSeparator << newline;
  }
  if (layout.board != nullptr) {
    writeBoardHeader(contest, *layout.board, out);
  } else {
    writeHeader(contest, layout, out);
  }

  // The rows to come lie anywhere in memory: their cells (several cache lines a team) and
  // their names are asked for a few rows ahead, the team records that hold where the names
  // are further ahead still.
  constexpr size_t kRowsAhead = 4;
  const BulkVector<StandingsRow>& rows = standings.rows;
  const size_t first = std::min(layout.firstRow, rows.size());
  const size_t end = first + std::min(layout.rowCount, rows.size() - first);
  std::string scratch;
  const size_t cellBytes = sizeof(Cell) * static_cast<size_t>(std::max(standings.problemCount, 0));
  for (size_t row = first; row < end; ++row) {
    // A failed output takes nothing more: formatting the rest would only cost time.
    if (out.sink().failed()) return;
    if (row + kRowsAhead < end) {
      const uint32_t team = rows[row + kRowsAhead].team;
      prefetchBytes(standings.cellsOf(team), cellBytes);
      prefetch(contest.teams[team].name.data());
    }
    if (row + 2 * kRowsAhead < end) prefetch(&contest.teams[rows[row + 2 * kRowsAhead].team]);
    if (layout.board != nullptr) {
      writeBoardRow(contest, standings, rows[row], *layout.board, out);
    } else {
      writeRow(contest, standings, rows[row], layout, scratch, out);
    }
  }

  if (layout.board != nullptr) {
    writeBoardFooter(contest, standings, *layout.board, out);
  } else {
    out << newline;
    out << kMinuteIndent << setRed << standings.shownMinute << " of "
        << lengthMinutes(contest) << newline;
  }
  out << setGrey << kCredit << newline;
  out.flush();
}


size_t alignedNameColumns(const Contest& contest, const Charset& charset) {
  auto widest = static_cast<size_t>(kNameColumns - 1);
  for (const Team& team : contest.teams) {
    widest = std::max(widest, std::min(shownColumns(charset, team.name), kWidestAlignedName));
  }
  return widest;
}

std::string problemLetters(int32_t index) {
  if (index < 0) return "?";
  std::string letters;
  for (int64_t rest = int64_t{index} + 1; rest > 0; rest = (rest - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
  }
  return letters;
}
