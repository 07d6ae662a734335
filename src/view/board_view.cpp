#include "view/board_view.h"

#include <algorithm>
#include <string_view>

#include "text/text_format.h"
#include "view/board_texts.h"

namespace {

// The footer's minute figures stand here on files and pipes, and in the view where the
// window is wide enough.
constexpr size_t kMinuteColumn = 68;
// Right-justified in the name column of the line under the table.
constexpr std::string_view kSolvedLabel = "solved";

void spaces(size_t count, ScreenStream& out) {
  if (count != 0) out << width(static_cast<int64_t>(count)) << std::string_view();
}

// The display columns of a text the view writes itself: ASCII, and "·" where the output
// shows UTF-8, a column each.
size_t ownColumns(std::string_view text) {
  size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

// The columns a cell's text takes: "." and "+" one, the others a sign and a count.
size_t cellTextColumns(const Cell& cell) {
  if (cell.pending == 0 &&
      (cell.acceptMinute == -1 || (cell.solved == 1 && cell.rejectCount == 0))) {
    return 1;
  }
  return std::string_view(untabledCell(cell)).size();
}

// A cell in `columns` columns, its text right-justified.
void writeWideCell(const Cell& cell, size_t columns, ScreenStream& out) {
  static const CellTexts kCellTexts;
  // writeCell fills four columns, or as many as a longer text takes.
  spaces(columns - std::min(columns, std::max(kProblemColumns, cellTextColumns(cell))), out);
  writeCell(cell, kCellTexts, out);
}

// A first solve: the separating space as it is, the rest of the cell's columns (its text
// right-justified in them) on the background of its own. Its column is wider than its text;
// a text as wide as the whole cell would take the space too, as it does in any other cell.
void writeFirstSolveCell(const Cell& cell, size_t columns, ScreenStream& out) {
  const CountText text = untabledCell(cell);
  const std::string_view shown = cell.rejectCount == 0 ? std::string_view("+") : text;
  if (shown.size() < columns) out << " ";
  out.setColour(Colour::kFirstSolve);
  out << width(static_cast<int64_t>(columns - 1)) << shown;
  out.setColour(Colour::kGrey);
}

// The organisation column and the space after it, when shown.
size_t organizationSpace(const BoardColumns& columns) {
  return columns.organizationColumns == 0 ? 0 : columns.organizationColumns + 1;
}

// A team's organisation in its column, by name or country code as the column shows them; a
// team without one leaves it blank.
void writeOrganization(const Contest& contest, uint32_t team, const BoardColumns& columns,
                       ScreenStream& out) {
  if (columns.organizationColumns == 0) return;
  const Organization* organization = contest.organizationOf(team);
  const std::string_view text = organization == nullptr ? std::string_view()
                                : columns.countries     ? std::string_view(organization->country)
                                                        : std::string_view(organization->name);
  out << fitted(text, columns.organizationColumns) << " ";
}

// "1st", "2nd", "3rd", "4th", ... "11th", "12th", "13th", ... "21st".
std::string_view ordinalSuffix(int32_t rank) {
  const int32_t tens = rank % 100;
  if (tens >= 11 && tens <= 13) return "th";
  switch (rank % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

std::string_view medalName(Medal medal) {
  switch (medal) {
    case Medal::kGold:
      return "gold";
    case Medal::kSilver:
      return "silver";
    case Medal::kBronze:
      return "bronze";
    case Medal::kNone:
      break;
  }
  return "no";
}

Colour medalColour(Medal medal) {
  switch (medal) {
    case Medal::kGold:
      return Colour::kGold;
    case Medal::kSilver:
      return Colour::kSilver;
    case Medal::kBronze:
      return Colour::kBronze;
    case Medal::kNone:
      break;
  }
  return Colour::kGrey;
}

void writeMove(int32_t move, bool utf8, ScreenStream& out) {
  if (move == 0) return;
  out << " ";
  if (move > 0) {
    out << setGreen << std::string_view(utf8 ? "\xe2\x96\xb2" : "^") << move;
  } else {
    // The places as a count: the smallest int has no positive counterpart.
    const std::string places = intToText(move).substr(1);
    out << setRed << std::string_view(utf8 ? "\xe2\x96\xbc" : "v") << std::string_view(places);
  }
  out << setGrey;
}

}  // namespace

void writeBoardHeader(const Contest& contest, const BoardView& view, ScreenStream& out) {
  const BoardColumns& columns = view.columns;
  // "Team" ends where it ends on files and pipes, unless the names have less room.
  const size_t teamEnd = columns.rankColumns + 1 + std::min<size_t>(columns.nameColumns, 11);
  const size_t tableStart =
      columns.rankColumns + 1 + columns.nameColumns + 1 + organizationSpace(columns);
  out << width(static_cast<int64_t>(teamEnd)) << setYellow << "Team";
  spaces(tableStart - std::min(tableStart, std::max<size_t>(teamEnd, 4)), out);
  if (columns.moreBefore) out << "<";
  for (size_t p = columns.firstProblem; p < columns.firstProblem + columns.problems; ++p) {
    out << width(static_cast<int64_t>(problemColumns(columns.problemColumns, p)))
        << ProblemHeading{contest, static_cast<int32_t>(p), false, true};
  }
  if (columns.moreAfter) out << ">";
  out << width(7) << "Prob" << width(6) << "Time";
  if (columns.rangeColumns != 0) {
    out << width(static_cast<int64_t>(columns.rangeColumns)) << std::string_view(kRangeHeading);
  }
  out << newline << setGrey;
}

void writeBoardRow(const Contest& contest, const Standings& standings, const StandingsRow& row,
                   const BoardView& view, ScreenStream& out) {
  const BoardColumns& columns = view.columns;
  const Colour medal = view.medals != nullptr && row.team < view.medals->size()
                           ? medalColour((*view.medals)[row.team])
                           : Colour::kGrey;
  if (medal != Colour::kGrey) out.setColour(medal);
  out << width(static_cast<int64_t>(columns.rankColumns)) << row.rank;
  if (medal != Colour::kGrey) out.setColour(Colour::kGrey);
  out << " ";
  const BoardMarks& marks = *view.marks;
  const bool bold = marks.lastTeam >= 0 && static_cast<uint64_t>(marks.lastTeam) == row.team;
  if (bold) out.setColour(Colour::kBold);
  out << fitted(contest.teams[row.team].name, columns.nameColumns);
  if (bold) out.setColour(Colour::kGrey);
  out << " ";
  writeOrganization(contest, row.team, columns, out);
  if (columns.moreBefore) out << " ";
  for (size_t p = columns.firstProblem; p < columns.firstProblem + columns.problems; ++p) {
    const Cell& cell = standings.cellsOf(row.team)[p];
    const size_t cellColumns = problemColumns(columns.problemColumns, p);
    if (p < marks.firstSolver.size() && marks.firstSolver[p] == int64_t{row.team}) {
      writeFirstSolveCell(cell, cellColumns, out);
    } else {
      writeWideCell(cell, cellColumns, out);
    }
  }
  if (columns.moreAfter) out << " ";
  out << width(5) << row.solvedCount << width(6) << row.penalty;
  if (columns.rangeColumns != 0) {
    // Ending where the heading over it ends, two columns past the totals' own.
    const std::vector<RankRange>* ranges = view.ranges;
    const bool known = ranges != nullptr && row.team < ranges->size();
    const std::string text = known ? possibleRankText((*ranges)[row.team]) : std::string();
    // A rank still open in the colour of what is not known yet.
    const bool open = known && (*ranges)[row.team].best != (*ranges)[row.team].worst;
    if (open) out.setColour(Colour::kBlue);
    out << width(static_cast<int64_t>(columns.rangeColumns + 2)) << std::string_view(text);
    if (open) out.setColour(Colour::kGrey);
  }
  if (columns.moveColumns != 0 && row.team < marks.moves.size()) {
    writeMove(marks.moves[row.team], view.utf8, out);
  }
  out << newline;
}

void writeBoardFooter(const Contest& contest, const Standings& standings, const BoardView& view,
                      ScreenStream& out) {
  const BoardColumns& columns = view.columns;
  if (columns.problems != 0) {
    const std::vector<int32_t>& solved = view.marks->solved;
    spaces(columns.rankColumns + 1, out);
    out << setYellow;
    if (columns.nameColumns >= kSolvedLabel.size()) {
      out << width(static_cast<int64_t>(columns.nameColumns)) << kSolvedLabel;
    } else {
      spaces(columns.nameColumns, out);
    }
    out << " ";
    spaces(organizationSpace(columns), out);
    if (columns.moreBefore) out << " ";
    for (size_t p = columns.firstProblem; p < columns.firstProblem + columns.problems; ++p) {
      out << width(static_cast<int64_t>(problemColumns(columns.problemColumns, p)))
          << compactCount(p < solved.size() ? solved[p] : 0);
    }
    out << setGrey;
  }
  out << newline;

  const std::string figures =
      intToText(standings.shownMinute) + " of " + intToText(lengthMinutes(contest));
  const std::string_view separator = view.utf8 ? " \xc2\xb7 " : " - ";
  // After the figures, as many of their words as the window has room for, from the first.
  std::string after;
  for (const std::string& word : view.afterClock) {
    const std::string longer = after + std::string(separator) + word;
    if (figures.size() + ownColumns(longer) > view.windowColumns) break;
    after = longer;
  }
  const size_t right = figures.size() + ownColumns(after);
  size_t at = kMinuteColumn;
  // A narrow window keeps the figures, at its right edge.
  if (at + right > view.windowColumns) {
    at = view.windowColumns > right ? view.windowColumns - right : 0;
  }
  std::string words;
  for (size_t first = 0; first < view.clock.size(); ++first) {
    words.clear();
    for (size_t i = first; i < view.clock.size(); ++i) {
      if (i != first) words.append(separator);
      words.append(view.clock[i]);
    }
    // A space before the words and one after them.
    if (ownColumns(words) + 2 <= at) break;
    words.clear();
  }
  if (words.empty()) {
    spaces(at, out);
  } else {
    spaces(at - ownColumns(words) - 1, out);
    out << std::string_view(words) << " ";
  }
  out << setRed << std::string_view(figures);
  if (!after.empty()) out << setGrey << std::string_view(after);
  out << newline;
}

std::vector<std::string> replayClock(int32_t cursor, size_t runs) {
  return {"run " + groupedDigits(static_cast<uint64_t>(std::max(cursor, 0))) + " of " +
              groupedDigits(runs),
          "minute"};
}

std::string possibleRankText(const RankRange& range) {
  if (range.best == range.worst) return std::to_string(range.best);
  return std::to_string(range.best) + "-" + std::to_string(range.worst);
}

std::string ordinal(int32_t rank) { return std::to_string(rank) + std::string(ordinalSuffix(rank)); }

std::string possibleRankWords(const RankRange& range, const Medals& medals) {
  const std::string_view medal = medalName(medalForRank(range.best, medals));
  if (range.best == range.worst) {
    return "finishes " + ordinal(range.best) + ": " + std::string(medal) + " medal";
  }
  return "can still finish " + ordinal(range.best) + " to " + ordinal(range.worst) + ": " +
         std::string(medal) + (medal == "no" ? " medal" : "") + " possible";
}

std::string compactCount(int64_t count) {
  if (count < 1000) return std::to_string(std::max<int64_t>(count, 0));
  constexpr std::string_view kSuffixes = "kMGTPE";
  int64_t unit = 1000;
  for (size_t i = 0; i + 1 < kSuffixes.size(); ++i, unit *= 1000) {
    if (count / unit < 100) return std::to_string(count / unit) + kSuffixes[i];
    if (count / unit < 1000) return "." + std::to_string(count / (unit * 100)) + kSuffixes[i + 1];
  }
  return std::to_string(count / unit) + kSuffixes.back();
}
