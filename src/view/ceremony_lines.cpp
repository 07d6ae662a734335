#include "view/ceremony_lines.h"

#include <string>
#include <vector>

#include "view/text_format.h"

namespace {

// "1,234": counts in the lines people read aloud.
std::string grouped(size_t count) {
  std::string digits = std::to_string(count);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string cellText(const Cell& cell) {
  if (cell.solved != 0) return cell.rejectCount == 0 ? "+" : "+" + intToText(cell.rejectCount);
  if (cell.acceptMinute == -1) return ".";
  return "-" + intToText(cell.rejectCount);
}

struct Awards {
  std::vector<std::string> gold, silver, bronze, winner;
};

// The medals of the rows a step made final, by their ranks now.
Awards awardsOf(const Contest& contest, const Reveal& reveal, const Standings& standings) {
  Awards awards;
  const Reveal::Step* step = reveal.lastStep();
  if (step == nullptr) return awards;
  for (size_t row = step->finalFromAfter; row < step->finalFromBefore && row < standings.rows.size();
       ++row) {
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
  const Awards awards = awardsOf(contest, reveal, standings);
  return !awards.gold.empty() || !awards.silver.empty() || !awards.bronze.empty() ||
         !awards.winner.empty();
}

std::array<SummaryLine, 2> ceremonyLines(const Contest& contest, const Reveal& reveal,
                                         const Standings& standings) {
  std::array<SummaryLine, 2> lines;
  const Reveal::Step* step = reveal.lastStep();
  const size_t left = reveal.stepCount() - reveal.step();
  if (step == nullptr) {
    lines[0] = {{"Board frozen at " + clockText(reveal.freezeTime()) + ": " +
                     grouped(reveal.hiddenRuns()) +
                     (reveal.hiddenRuns() == 1 ? " submission" : " submissions") + " hidden",
                 false}};
  } else {
    SummaryLine& line = lines[0];
    line.push_back({"Revealed: ", false});
    line.push_back({contest.teams[step->team].name, true});
    line.push_back({", ", false});
    line.push_back({problemName(contest, step->problem), true});
    const Cell& cell = step->after;
    std::string result;
    if (cell.solved != 0) {
      result = " solved " + cellText(cell) + " at minute " + intToText(cell.acceptMinute);
    } else if (cell.rejectCount != step->before.rejectCount || cell.acceptMinute != -1) {
      result = " not solved " + cellText(cell);
    } else {
      result = ": nothing counted";
    }
    if (step->rankTo != step->rankFrom) {
      result += ", rank " + intToText(step->rankFrom) + " to " + intToText(step->rankTo);
    } else {
      result += ", stays at rank " + intToText(step->rankTo);
    }
    line.push_back({result, false});
  }
  const Awards awards = awardsOf(contest, reveal, standings);
  SummaryLine& second = lines[1];
  addNames(second, "Bronze medal: ", awards.bronze);
  addNames(second, "Silver medal: ", awards.silver);
  addNames(second, "Gold medal: ", awards.gold);
  addNames(second, "Winner: ", awards.winner);
  if (second.empty()) {
    if (left == 0) {
      second.push_back({"Every result revealed", false});
    } else {
      second.push_back({grouped(left) + (left == 1 ? " result" : " results") + " left to reveal",
                        false});
    }
  }
  return lines;
}
