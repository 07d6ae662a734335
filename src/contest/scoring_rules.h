// How a contest is scored, as its source says: what differs from one input format to
// another is data here, filled in by the loader, so that a new format scores by its own
// rules without a line of the scoring changing. The standings read it (standings/rules.h).
#ifndef STANDINGS_CONTEST_SCORING_RULES_H_
#define STANDINGS_CONTEST_SCORING_RULES_H_

#include <cstdint>

struct ScoringRules {
  // What tells an acceptance, a counted rejection and a run that does not count apart.
  enum class VerdictsBy : uint8_t {
    // The verdict's text: "OK" accepts; "CE", "IG" and "IN" do not count; any other text,
    // the empty one too, is a rejection (a run log).
    kText,
    // The verdict's flags, `solved` and `penalty` (a feed's judgement types).
    kFlags,
  };
  // The minute an acceptance counts at, from its seconds.
  enum class Minute : uint8_t { kRoundedUp, kRoundedDown };

  VerdictsBy verdictsBy = VerdictsBy::kText;
  Minute acceptanceMinute = Minute::kRoundedUp;
  int32_t penaltyPerRejection = 20;  // minutes, for each counted rejection before an acceptance
  // Teams equal in solved problems and penalty: the earlier last acceptance goes first, and a
  // rank is shared only when that is equal too. Otherwise they share a rank, ordered by name.
  bool tieOnLastAcceptance = false;
};

#endif  // STANDINGS_CONTEST_SCORING_RULES_H_
