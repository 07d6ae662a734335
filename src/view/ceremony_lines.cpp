#include "view/ceremony_lines.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/charset.h"
#include "text/text_format.h"

namespace {

std::string counted(size_t count, const char* one, const char* many) {
  return groupedDigits(count) + " " + (count == 1 ? one : many);
}

// How the first line tells a result: in full, without "Revealed: " in front, or in fewer
// words still ("solved at 284", "rank 5"), for a window too narrow for the others.
enum class Telling { kFull, kWithoutLead, kShort };

// What the revealed cell came to, with the cell's text as the board shows it.
std::string resultText(const Reveal::Step& step, Telling telling) {
  const Cell& cell = step.after;
  if (cell.solved != 0) {
    const std::string shown = cell.rejectCount == 0 ? "+" : "+" + intToText(cell.rejectCount);
    return (telling == Telling::kShort ? " solved at " : " solved at minute ") +
           intToText(cell.acceptMinute) + " (" + shown + ")";
  }
  // Only compile errors and the like, or runs not judged: the cell is as before the freeze.
  if (cell.rejectCount == step.before.rejectCount) return " nothing counted";
  return " not solved (-" + intToText(cell.rejectCount) + ")";
}

SummaryLine resultLine(const Contest& contest, const Reveal::Step& step, Telling telling) {
  SummaryLine line;
  if (telling == Telling::kFull) line.push_back({"Revealed: ", false});
  line.push_back({contest.teams[step.team].name, true});
  line.push_back({", ", false});
  line.push_back({problemLabel(contest, step.problem), true});
  std::string result = resultText(step, telling);
  if (step.rankTo != step.rankFrom) {
    result += ": rank " + intToText(step.rankFrom) + " to " + intToText(step.rankTo);
  } else {
    result += (telling == Telling::kShort ? ": rank " : ": stays at rank ") +
              intToText(step.rankTo);
  }
  line.push_back({result, false});
  return line;
}

// ---- Fitting the lines to a window ------------------------------------------------------

// A word of a line: its parts as the pieces gave them, and the columns it takes.
struct Word {
  SummaryLine parts;
  size_t columns = 0;
};

size_t columnsOf(const TextPiece& piece, const Charset& charset) {
  return shownColumns(charset, piece.text);
}

size_t columnsOf(const SummaryLine& line, const Charset& charset) {
  size_t columns = 0;
  for (const TextPiece& piece : line) columns += columnsOf(piece, charset);
  return columns;
}

// The words of `line`: runs of characters between spaces (a name's spaces part words too).
std::vector<Word> wordsOf(const SummaryLine& line, const Charset& charset) {
  std::vector<Word> words;
  bool open = false;
  for (const TextPiece& piece : line) {
    std::string_view rest = piece.text;
    while (!rest.empty()) {
      if (rest.front() == ' ') {
        open = false;
        rest.remove_prefix(1);
        continue;
      }
      const size_t end = std::min(rest.find(' '), rest.size());
      if (!open) words.emplace_back();
      open = true;
      TextPiece part{std::string(rest.substr(0, end)), piece.fromContest};
      words.back().columns += columnsOf(part, charset);
      words.back().parts.push_back(std::move(part));
      rest.remove_prefix(end);
    }
  }
  return words;
}

void appendWord(SummaryLine& line, const Word& word) {
  if (!line.empty()) line.push_back({" ", false});
  line.insert(line.end(), word.parts.begin(), word.parts.end());
}

// `line` in rows of at most `room` columns, broken between words; none when a word alone is
// wider than that.
std::vector<SummaryLine> wrappedAtWords(const SummaryLine& line, size_t room,
                                        const Charset& charset) {
  std::vector<SummaryLine> rows(1);
  size_t used = 0;
  for (const Word& word : wordsOf(line, charset)) {
    if (word.columns > room) return {};
    if (used != 0 && used + 1 + word.columns > room) {
      rows.emplace_back();
      used = 0;
    }
    used += (used != 0 ? 1 : 0) + word.columns;
    appendWord(rows.back(), word);
  }
  return rows;
}

// `line` in at most `room` columns: whole when it fits, else its first words with a mark of
// the cut ("…", or "~" where the output does not show UTF-8) after them. Where even the first
// word does not fit, that word is cut, as a name in its column is.
SummaryLine shortenedAtWords(const SummaryLine& line, size_t room, const Charset& charset) {
  if (columnsOf(line, charset) <= room) return line;
  const std::string mark = charset.utf8() ? "\xe2\x80\xa6" : "~";
  SummaryLine shortened;
  size_t used = 0;
  for (const Word& word : wordsOf(line, charset)) {
    if (used + (used != 0 ? 1 : 0) + word.columns + 1 > room) break;
    used += (used != 0 ? 1 : 0) + word.columns;
    appendWord(shortened, word);
  }
  if (shortened.empty()) {
    // Shown as the output shows it, so that it is cut where the output's columns fall.
    std::string text;
    for (const TextPiece& piece : line) {
      if (piece.fromContest) {
        appendShown(charset, piece.text, text);
      } else {
        text += piece.text;
      }
    }
    std::string cut;
    appendShownFitted(charset, text, room, cut);
    return {{cut, false}};
  }
  shortened.push_back({mark, false});
  return shortened;
}

// The two lines in `columns` columns (each drawn after a space): the result told in fewer
// words where it must be, or over both lines where the second only counts what is left (the
// footer counts it too), or else with the team's name shortened at a word; a line still too
// wide (the awards) shortened at a word.
void fitLines(std::array<SummaryLine, 2>& lines, const Contest& contest,
              const std::optional<Reveal::Step>& step, bool secondCounts, size_t columns,
              const Charset& charset) {
  const size_t room = columns > 1 ? columns - 1 : 0;
  if (step && columnsOf(lines[0], charset) > room) {
    const SummaryLine withoutLead = resultLine(contest, *step, Telling::kWithoutLead);
    const SummaryLine brief = resultLine(contest, *step, Telling::kShort);
    if (columnsOf(withoutLead, charset) <= room) {
      lines[0] = withoutLead;
    } else if (columnsOf(brief, charset) <= room) {
      lines[0] = brief;
    } else if (const std::vector<SummaryLine> rows = wrappedAtWords(withoutLead, room, charset);
               secondCounts && !rows.empty() && rows.size() <= 2) {
      lines[0] = rows[0];
      lines[1] = rows.size() > 1 ? rows[1] : SummaryLine();
      return;
    } else {
      // The name shortened at a word, so that the result is told whole.
      const SummaryLine rest(brief.begin() + 1, brief.end());
      const size_t restColumns = columnsOf(rest, charset);
      lines[0] = brief;
      if (restColumns < room) {
        lines[0] = shortenedAtWords(SummaryLine{brief.front()}, room - restColumns, charset);
        lines[0].insert(lines[0].end(), rest.begin(), rest.end());
      }
    }
  }
  for (SummaryLine& line : lines) line = shortenedAtWords(line, room, charset);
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

std::array<SummaryLine, 2> ceremonyLines(const Contest& contest, const Reveal& reveal,
                                         const Standings& /*standings*/, size_t columns,
                                         const Charset* charset) {
  std::array<SummaryLine, 2> lines;
  SummaryLine& first = lines[0];
  const std::optional<Reveal::Step> step = reveal.lastStep();
  if (step) {
    first = resultLine(contest, *step, Telling::kFull);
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
  const bool secondCounts = second.empty();
  if (secondCounts) {
    const size_t left = reveal.stepCount() - reveal.step();
    second.push_back({left == 0 ? std::string("Every result revealed")
                                : counted(left, "result", "results") + " left to reveal",
                      false});
  }
  if (columns != 0 && charset != nullptr) {
    fitLines(lines, contest, step, secondCounts, columns, *charset);
  }
  return lines;
}

std::vector<std::string> ceremonyClock(const Reveal& reveal) {
  return {"frozen at " + signedClockText(reveal.freezeTime()),
          "revealed " + groupedDigits(reveal.step()) + " of " + groupedDigits(reveal.stepCount()),
          "minute"};
}
