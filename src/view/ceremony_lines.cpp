#include "view/ceremony_lines.h"

#include <string>
#include <vector>

#include "text/text_format.h"

namespace {

std::string counted(size_t count, const char* one, const char* many) {
  return groupedDigits(count) + " " + (count == 1 ? one : many);
}

// What the revealed cell came to, with the cell's text as the board shows it.
std::string resultText(const Reveal::Step& step) {
  const Cell& cell = step.after;
  if (cell.solved != 0) {
    const std::string shown = cell.rejectCount == 0 ? "+" : "+" + intToText(cell.rejectCount);
    return " solved at minute " + intToText(cell.acceptMinute) + " (" + shown + ")";
  }
  // Only compile errors and the like, or runs not judged: the cell is as before the freeze.
  if (cell.rejectCount == step.before.rejectCount) return " nothing counted";
  return " not solved (-" + intToText(cell.rejectCount) + ")";
}

struct Awards {
  std::vector<std::string> gold, silver, bronze, winner;
  bool any() const {
    return !gold.empty() || !silver.empty() || !bronze.empty() || !winner.empty();
  }
};

// The medals of the rows the last step made final, top first, by their ranks (which are
// settled once a row is final). The first step names every row final by then, those final
// from the freeze on too; with nothing to reveal at all, the frozen board is the end.
Awards awardsOf(const Contest& contest, const Reveal& reveal, const Standings& standings) {
  Awards awards;
  const std::optional<Reveal::Step> step = reveal.lastStep();
  size_t first = standings.rows.size();
  size_t end = standings.rows.size();
  if (step) {
    first = step->finalFromAfter;
    if (reveal.step() > 1) end = step->finalFromBefore;
  } else if (reveal.stepCount() == 0) {
    first = 0;
  }
  for (size_t row = first; row < end && row < standings.rows.size(); ++row) {
    const StandingsRow& board = standings.rows[row];
    const std::string& name = contest.teams[board.team].name;
    switch (medalForRank(board.rank, reveal.medals())) {
      case Medal::kGold:
        awards.gold.push_back(name);
        break;
      case Medal::kSilver:
        awards.silver.push_back(name);
        break;
      case Medal::kBronze:
        awards.bronze.push_back(name);
        break;
      case Medal::kNone:
        break;
    }
    if (board.rank == 1) awards.winner.push_back(name);
  }
  return awards;
}

void addNames(SummaryLine& line, const char* title, const std::vector<std::string>& names) {
  if (names.empty()) return;
  if (!line.empty()) line.push_back({"; ", false});
  line.push_back({title, false});
  for (size_t i = 0; i < names.size(); ++i) {
    if (i != 0) line.push_back({", ", false});
    line.push_back({names[i], true});
  }
}

}  // namespace

bool stepNamedMedals(const Contest& contest, const Reveal& reveal, const Standings& standings) {
  return awardsOf(contest, reveal, standings).any();
}

std::array<SummaryLine, 2> ceremonyLines(const Contest& contest, const Reveal& reveal,
                                         const Standings& standings) {
  std::array<SummaryLine, 2> lines;
  SummaryLine& first = lines[0];
  if (const std::optional<Reveal::Step> step = reveal.lastStep()) {
    first.push_back({"Revealed: ", false});
    first.push_back({contest.teams[step->team].name, true});
    first.push_back({", ", false});
    first.push_back({problemLabel(contest, step->problem), true});
    std::string result = resultText(*step);
    if (step->rankTo != step->rankFrom) {
      result += ": rank " + intToText(step->rankFrom) + " to " + intToText(step->rankTo);
    } else {
      result += ": stays at rank " + intToText(step->rankTo);
    }
    first.push_back({result, false});
  } else {
    first.push_back({"Board frozen at " + signedClockText(reveal.freezeTime()) + ": " +
                         counted(reveal.hiddenRuns(), "submission", "submissions") + " hidden",
                     false});
  }

  SummaryLine& second = lines[1];
  const Awards awards = awardsOf(contest, reveal, standings);
  addNames(second, "Bronze medal: ", awards.bronze);
  addNames(second, "Silver medal: ", awards.silver);
  addNames(second, "Gold medal: ", awards.gold);
  addNames(second, "Winner: ", awards.winner);
  if (second.empty()) {
    const size_t left = reveal.stepCount() - reveal.step();
    second.push_back({left == 0 ? std::string("Every result revealed")
                                : counted(left, "result", "results") + " left to reveal",
                      false});
  }
  return lines;
}

std::vector<std::string> ceremonyClock(const Reveal& reveal) {
  return {"frozen at " + signedClockText(reveal.freezeTime()),
          "revealed " + groupedDigits(reveal.step()) + " of " + groupedDigits(reveal.stepCount()),
          "minute"};
}
