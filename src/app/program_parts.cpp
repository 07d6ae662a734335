/*
 * Turns what was read, and how reading went, into the cursor a view starts at and the lines told
 * on standard error. Every message starts with "standings:" and passes contest texts and paths
 * through messageText. The checks (succeeded, followable) print their reason themselves and return
 * only true or false.
 */
#include "app/program_parts.h"

#include <algorithm>

#include "app/find_prompt.h"
#include "app/message_text.h"
#include "app/navigation.h"
#include "support/native_text.h"

int32_t snapshotCursor(const Contest& contest, const Snapshot& snapshot) {
  switch (snapshot.kind) {
    case Snapshot::Kind::kTime:
      // Whatever leadingRunsUpTo counts for the time given is used as it stands, with no clamp.
      return leadingRunsUpTo(contest.runs, snapshot.value);
    case Snapshot::Kind::kRuns:
      // The minimum is taken in 64 bits before narrowing, so a --runs value past the int32_t range
      // still ends at the last cursor.
      return static_cast<int32_t>(std::min<int64_t>(snapshot.value, lastCursor(contest.runs)));
    case Snapshot::Kind::kEnd:
    case Snapshot::Kind::kNone:
      break;
  }
  // kEnd, kNone and any other kind open at the last cursor.
  return lastCursor(contest.runs);
}

void reportLoadError(const LoadError& error) {
  switch (error.kind()) {
    case LoadError::Kind::kCannotRead:
      writeErrorLine("standings: cannot read '" + messageText(error.path()) +
                     "': " + messageText(error.what()));
      return;
    case LoadError::Kind::kSourceFailed:
      writeErrorLine("standings: " + messageText(error.what()));
      return;
    // Falls through to the form that names the path before the reason.
    case LoadError::Kind::kNotAContest:
      break;
  }
  writeErrorLine("standings: " + messageText(error.path()) + ": " + messageText(error.what()));
}

bool succeeded(const ConsoleIo& console) {
  if (!console.failed() || console.readerWentAway()) return true;
  const std::string failure = console.failure();
  // An empty failure text still returns false, only with nothing said.
  if (!failure.empty()) writeErrorLine("standings: cannot write the screen: " + failure);
  return false;
}

bool followable(const Contest& contest, const Standings& first, const Options& options) {
  if (!options.follow || findRow(contest, first, *options.follow, 0, true)) return true;
  writeErrorLine("standings: no team's name contains '" + messageText(*options.follow) + "'");
  return false;
}

std::string cutShortNotice(const LoadReport& report) {
  return report.complete ? std::string()
                         : "run log cut short at line " + std::to_string(report.stopLine);
}

std::function<TextEncoding()> textsOf(const Contest& contest) {
  // Holds the contest by reference: it must outlive the returned function.
  return [&contest] { return contestTextEncoding(contest); };
}

void reportPassedOver(const Contest& contest, const LoadReport& report,
                      const std::string& shownPath) {
  // The counts show how much was read before the stop.
  if (!report.complete) {
    writeErrorLine("standings: warning: " + shownPath + ": reading stopped at line " +
                   std::to_string(report.stopLine) + "; read " +
                   std::to_string(contest.teams.size()) + " teams, " +
                   std::to_string(contest.problemCount) + " problems, " +
                   std::to_string(contest.runs.size()) + " runs");
  }
  for (const std::string& warning : report.warnings) {
    writeErrorLine("standings: warning: " + shownPath + ": " + messageText(warning));
  }
}
