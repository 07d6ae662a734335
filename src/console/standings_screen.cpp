/*
 * Draws the standings screen into a ScreenStream: drawStandings sorts the teams, clears the
 * screen, then writes the contest name, the last-success and last-submit lines, a separator, the
 * problem header, one row per team and a footer with the shown minute. Names, verdicts and problem
 * letters go through fromRunlog so that the sink masks their control bytes. Widths rely on the
 * stream rule that a colour change between a width and its item keeps the fill pending, so padding
 * takes the new colour.
 */
#include "console/standings_screen.h"

#include "console/text_format.h"
#include "standings/ranking.h"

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

// The letter of a problem is the character 'A' + index, on up the codes past 'Z'. With
// enough problem lines that runs into control codes, so it is masked like run log text.
struct ProblemLetter {
  char letter;
};
ProblemLetter problemLetter(int32_t problem) {
  // Wraps modulo 256 through unsigned char: problem 0 gives 65 ('A'), problem 2 gives 'C', and
  // problem 191 wraps back to 0.
  return ProblemLetter{static_cast<char>(static_cast<unsigned char>(65u + static_cast<uint32_t>(problem)))};
}
ScreenStream& operator<<(ScreenStream& out, ProblemLetter letter) {
  return out << fromRunlog(std::string_view(&letter.letter, 1));
}

void writeSummaryDetails(ScreenStream& out, int32_t time, const std::string& team,
                         int32_t problem, const std::string& verdict) {
  out << clockText(time) << " " << fromRunlog(team) << ", " << problemLetter(problem) << " "
      << fromRunlog(verdict);
}

void writeSummaries(const ContestState& state, ScreenStream& out) {
  // Grey is set first so that the summaries never inherit the green of the contest name.
  out << setGrey << " Last success " << ": ";
  if (state.lastSuccessTeam != kNoneMarker) {
    writeSummaryDetails(out, state.lastSuccessTime, state.lastSuccessTeam,
                        state.lastSuccessProblem, state.lastSuccessVerdict);
  }
  out << newline;

  // Pads ": " to three columns, one space, so the 13-character label lines its colon up with the
  // 14-character " Last success " label.
  out << " Last submit " << width(3) << ": ";
  if (state.lastSubmitTeam != kNoneMarker) {
    writeSummaryDetails(out, state.lastSubmitTime, state.lastSubmitTeam, state.lastSubmitProblem,
                        state.lastSubmitVerdict);
    // The test number is added only for a verdict other than "OK".
    if (state.lastSubmitVerdict != "OK") out << " On Test " << state.lastSubmitTest;
  }
  out << newline;
}

void writeHeader(const ContestState& state, ScreenStream& out) {
  // The fill of 11 spaces before "Team" is written after the yellow change, so it is yellow too;
  // width(12) on " " then gives 12 spaces.
  out << width(15) << setYellow << "Team" << width(12) << " ";
  for (int32_t p = 0; p < state.problemCount; ++p) out << width(4) << problemLetter(p);
  out << width(7) << "Prob" << width(6) << "Time" << newline << setGrey;
}

void writeCell(const Team& team, size_t problem, ScreenStream& out) {
  out << width(4);
  // A minute of -1 shows "."; otherwise solved shows green "+" with the rejection count when
  // non-zero, and anything else shows red "-" with that count.
  if (team.acceptMinute[problem] == -1) {
    out << ".";
  } else if (team.solved[problem] == 1) {
    int32_t rejections = team.rejectCount[problem];
    out << setGreen << (rejections == 0 ? std::string("+") : "+" + intToText(rejections))
        << setGrey;
  } else {
    out << setRed << "-" + intToText(team.rejectCount[problem]) << setGrey;
  }
}

void writeRow(const Team& team, int32_t rank, ScreenStream& out) {
  // The name is measured in display columns, not bytes: an 8-column name gives width 15 on " ", so
  // 14 spaces plus one fill 23 columns; a name of 22 columns or more gets a single space.
  int64_t nameColumns = static_cast<int64_t>(out.sink().columns(team.name));
  out << width(3) << rank << " " << fromRunlog(team.name) << width(kNameColumns - nameColumns)
      << " ";
  for (size_t p = 0; p < team.solved.size(); ++p) writeCell(team, p, out);
  out << width(5) << team.solvedCount << width(6) << team.penalty << newline;
}

}  // namespace

void drawStandings(ContestState& state, ScreenStream& out) {
  sortTeams(state);
  clearScreen(out);
  out << newline;
  out << kNameIndent << setGreen << fromRunlog(state.contestName) << newline;
  writeSummaries(state, out);
  out << kSeparator << newline;
  writeHeader(state, out);

  int32_t rank = 0;
  for (size_t row = 0; row < state.teams.size(); ++row) {
    // The previous row's rank, starting from 0, is passed in and replaced by the result.
    rank = competitionRank(state.teams, row, rank);
    writeRow(state.teams[row], rank, out);
  }

  out << newline;
  // Integer division: a duration of 18000 shows 300.
  out << kMinuteIndent << setRed << state.shownMinute << " of " << state.contestDuration / 60
      << newline;
  out << setGrey << kCredit << newline;
}
