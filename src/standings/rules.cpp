/*
 * Turns a contest's scoring rules into a Rules value and converts run times to scored minutes.
 * Each verdict is classified once, either by its two-letter text or by its solved and penalty
 * flags, and unjudged verdicts become pending. Minutes are rounded up or floor-divided down, as
 * the rules choose.
 */
#include "standings/rules.h"

namespace {

// Floor division: the contest API counts minutes down, before the start too.
int32_t minuteRoundedDown(int32_t seconds) {
  const int32_t minutes = seconds / kSecondsPerMinute;
  // Division truncates toward zero, so a negative remainder steps one minute lower: -30 seconds
  // gives 0 then -1.
  return seconds % kSecondsPerMinute < 0 ? minutes - 1 : minutes;
}

}  // namespace

VerdictClass classifyVerdict(std::string_view verdict) {
  // Any text not exactly two bytes long is a rejection without further comparison.
  if (verdict.size() != 2) return VerdictClass::kRejection;
  if (verdict == "OK") return VerdictClass::kAcceptance;
  if (verdict == "CE" || verdict == "IG" || verdict == "IN") return VerdictClass::kNotCounted;
  return VerdictClass::kRejection;
}

int32_t acceptanceMinute(int32_t seconds) {
  const int32_t minutes = seconds / kSecondsPerMinute;
  // A remainder adds a minute: 60 seconds gives 1, 61 gives 2.
  return seconds % kSecondsPerMinute != 0 ? minutes + 1 : minutes;
}

int32_t Rules::acceptanceMinute(int32_t seconds) const {
  return acceptanceRoundsUp ? ::acceptanceMinute(seconds) : minuteRoundedDown(seconds);
}

Rules rulesFor(const Contest& contest) {
  const ScoringRules& scoring = contest.scoring;
  Rules rules;
  rules.verdictClasses.reserve(contest.verdicts.size());
  for (const Verdict& verdict : contest.verdicts) {
    // The pending mark wins over both the text and the flags.
    if (verdict.pending) {
      rules.verdictClasses.push_back(VerdictClass::kPending);
    } else if (scoring.verdictsBy == ScoringRules::VerdictsBy::kText) {
      rules.verdictClasses.push_back(classifyVerdict(verdict.text));
    } else {
      // Solved is checked before penalty, so a verdict with both flags accepts, and one with
      // neither is not counted.
      rules.verdictClasses.push_back(verdict.solved    ? VerdictClass::kAcceptance
                                     : verdict.penalty ? VerdictClass::kRejection
                                                       : VerdictClass::kNotCounted);
    }
  }
  rules.acceptanceRoundsUp = scoring.acceptanceMinute == ScoringRules::Minute::kRoundedUp;
  rules.penaltyPerRejection = scoring.penaltyPerRejection;
  rules.tieOnLastAcceptance = scoring.tieOnLastAcceptance;
  return rules;
}
