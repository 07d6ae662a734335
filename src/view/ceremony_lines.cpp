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

// The awards the last step named, by kind in the order they are told: medals from bronze up,
// the winner, first solves, group champions; names in the order the step named them.
struct Awards {
  std::vector<std::string> gold, silver, bronze, winner;
  std::vector<Award> titled;  // first solves, group champions
};

Awards awardsOf(const Contest& contest, const Reveal& reveal) {
  Awards awards;
  for (const Award& award : reveal.stepAwards()) {
    const std::string& name = contest.teams[award.team].name;
    switch (award.kind) {
      case AwardKind::kGold:
        awards.gold.push_back(name);
        break;
      case AwardKind::kSilver:
        awards.silver.push_back(name);
        break;
      case AwardKind::kBronze:
        awards.bronze.push_back(name);
        break;
      case AwardKind::kWinner:
        awards.winner.push_back(name);
        break;
      case AwardKind::kFirstToSolve:
      case AwardKind::kGroupWinner:
        awards.titled.push_back(award);
        break;
    }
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

bool stepNamedAwards(const Reveal& reveal) { return !reveal.stepAwards().empty(); }

std::array<SummaryLine, 2> ceremonyLines(const Contest& contest, const Reveal& reveal,
                                         const Standings& /*standings*/) {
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
  const Awards awards = awardsOf(contest, reveal);
  addNames(second, "Bronze medal: ", awards.bronze);
  addNames(second, "Silver medal: ", awards.silver);
  addNames(second, "Gold medal: ", awards.gold);
  addNames(second, "Winner: ", awards.winner);
  // The problem's label and the group's name are texts of the contest, as team names are.
  for (const Award& award : awards.titled) {
    if (!second.empty()) second.push_back({"; ", false});
    if (award.kind == AwardKind::kFirstToSolve) {
      second.push_back({"First to solve ", false});
      second.push_back({problemLabel(contest, award.problem), true});
      second.push_back({": ", false});
    } else {
      second.push_back({contest.groups[static_cast<size_t>(award.group)].name, true});
      second.push_back({" champion: ", false});
    }
    second.push_back({contest.teams[award.team].name, true});
  }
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
