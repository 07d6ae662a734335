/*
 * Builds the short texts the board shows of a contest: a problem's column header, and the feed's
 * progress line from ContestProgress.
 */
#include "contest/contest.h"

std::string problemLabel(const Contest& contest, int32_t problem) {
  const std::vector<std::string>& labels = contest.problemLabels;
  if (problem >= 0 && static_cast<size_t>(problem) < labels.size()) {
    return labels[static_cast<size_t>(problem)];
  }
  // Without a label the character counts up from 'A', so problem 2 gives "C".
  return std::string(
      1, static_cast<char>(static_cast<unsigned char>(65u + static_cast<uint32_t>(problem))));
}

std::string progressText(const Contest& contest) {
  const ContestProgress& progress = contest.progress;
  if (!progress.known) return std::string();
  std::string text;
  if (progress.finalized) {
    text = "finalized";
  } else if (progress.frozenAt && !progress.thawed && progress.pending != 0) {
    const int32_t minutes = runMinute(*progress.frozenAt);
    const int32_t hours = minutes / 60;
    // The sign rides on the hours: 90 minutes before the start gives -1 and 30, "-1:30"; at -30
    // minutes hours is 0, so the "-" is written by hand, "-0:30".
    const int32_t rest = minutes % 60 < 0 ? -(minutes % 60) : minutes % 60;
    text = "frozen at " + std::string(minutes < 0 && hours == 0 ? "-" : "") +
           std::to_string(hours) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
  } else if (progress.ended) {
    text = "ended";
  } else {
    text = "minute " + std::to_string(runMinute(progress.reached)) + " of " +
           std::to_string(lengthMinutes(contest));
  }
  if (progress.pending != 0) text += ", " + std::to_string(progress.pending) + " pending";
  return text;
}
