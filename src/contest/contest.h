// A contest as its source describes it, whatever the format: the title and length, the
// problems, the teams and the runs in the order they are replayed. Plain read-only data once
// a loader has made it; the standings are worked out from it by the engine (standings/).
#ifndef STANDINGS_CONTEST_CONTEST_H_
#define STANDINGS_CONTEST_CONTEST_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contest/scoring_rules.h"
#include "support/bulk_memory.h"

// One contestant.
struct Team {
  Team() = default;
  Team(std::string shownName, int32_t user, std::string sourceId = {})
      : name(std::move(shownName)), userId(user), id(std::move(sourceId)) {}

  std::string name;    // shown name, byte for byte as read
  int32_t userId = 0;  // what runs name their team by; two teams may share one
  std::string id;      // the source's id of the team where it has one (a feed's)
};

// A group of teams a feed names (a region, a division, staff).
struct TeamGroup {
  std::string id;
  std::string name;
  bool hidden = false;  // not a board of its own
};

// The organisation a team comes from (a university).
struct Organization {
  std::string id;
  std::string name;
  std::string formalName;
  std::string country;  // ISO 3166-1 alpha-3, as the feed gives it; may be empty
};

// An award the feed itself gives (a finalized contest's: "first-to-solve-a", "gold-medal").
struct ContestAward {
  std::string id;
  std::string citation;
  std::vector<uint32_t> teams;  // indexes into Contest::teams
};

// One submission.
struct Run {
  int32_t time = 0;        // seconds from the contest start
  int32_t userId = 0;      // the team it names; may match none
  int32_t problem = 0;     // zero-based; may lie outside 0..problemCount-1
  int32_t testNumber = 0;  // the test a rejected submission failed on, where the format says
  uint32_t verdict = 0;    // index into Contest::verdicts
};

// The runs of a contest, the largest array it holds by far.
using RunList = BulkVector<Run>;
// The teams of a contest, tens of thousands on a large one: in bulk memory, like the runs.
using TeamList = BulkVector<Team>;

// A verdict as the source names it. A contest has a handful of them, so a run holds an index.
struct Verdict {
  std::string text;      // as shown: "OK", "WA"; a feed's judgement type id
  bool solved = false;   // a feed's judgement type flags; a run log's verdicts go by text
  bool penalty = false;
  bool pending = false;  // no judgement yet: the outcome is not known
};

// The format a contest's source has, for what is shown differently (a feed's times before the
// start are written as people write them); how it is scored is its ScoringRules.
enum class ContestFormat { kRunlog, kFeed };

// How far a feed reaches, from its state events and its last submission: a contest followed
// live, or a public feed that froze, does not hold the end of the contest.
struct ContestProgress {
  bool known = false;  // a feed's; a run log holds its whole contest
  bool finalized = false;
  bool ended = false;
  bool thawed = false;
  std::optional<int32_t> frozenAt;  // where its board froze, in contest seconds
  std::optional<int64_t> startedAt;  // when the contest started: seconds since 1970 (UTC)
  int32_t reached = 0;  // the contest time of its latest submission, in seconds
  uint64_t pending = 0;  // submissions without a judgement
};

struct Contest {
  ContestFormat format = ContestFormat::kRunlog;
  std::string contestName;
  int32_t contestDuration = 0;  // seconds
  int32_t problemCount = 0;
  // The column headers a feed gives its problems, in problem order; empty where the problems
  // have letters (a run log).
  std::vector<std::string> problemLabels;
  // The source's ids of the problems, in problem order, where it has them (a feed's).
  std::vector<std::string> problemIds;
  TeamList teams;
  RunList runs;
  std::vector<Verdict> verdicts;
  // How its runs are scored: a run log's rules unless the loader says otherwise.
  ScoringRules scoring;
  // Where the public board froze, in contest seconds, when the source says (a feed).
  std::optional<int32_t> freezeTime;
  // The summary line of a rejection names the test it failed on (run logs do).
  bool reportsTests = true;
  // What a feed says of its teams besides their names, apart from the teams themselves,
  // which the board reads far more often: by team, the index of its organisation (-1 for
  // none) and of its groups. Empty where the source names none.
  std::vector<TeamGroup> groups;
  std::vector<Organization> organizations;
  std::vector<int32_t> teamOrganization;
  std::vector<std::vector<uint32_t>> teamGroups;
  std::vector<ContestAward> awards;
  ContestProgress progress;

  const std::vector<uint32_t>& groupsOf(uint32_t team) const {
    static const std::vector<uint32_t> kNone;
    return team < teamGroups.size() ? teamGroups[team] : kNone;
  }
  const Organization* organizationOf(uint32_t team) const {
    if (team >= teamOrganization.size() || teamOrganization[team] < 0) return nullptr;
    return &organizations[static_cast<size_t>(teamOrganization[team])];
  }
};

constexpr int32_t kSecondsPerMinute = 60;

// The contest minute a time falls in, as the footer and the moves by minutes count it: the
// seconds divided by 60, truncating toward zero (so -59 to 59 seconds are all minute 0).
inline int32_t runMinute(int32_t seconds) { return seconds / kSecondsPerMinute; }

// The contest's length in whole minutes, truncated.
inline int32_t lengthMinutes(const Contest& contest) {
  return contest.contestDuration / kSecondsPerMinute;
}

// How far the contest's feed reaches, in a few words: "finalized", "frozen at 4:00" (while
// submissions from the freeze on have no judgement), "ended", or the minute its latest
// submission reaches ("minute 148 of 300"); then how many submissions have no judgement
// (", 545 pending"). Empty for a contest its source holds whole (a run log).
std::string progressText(const Contest& contest);

// A problem's header: the label its source gives it, else the single character 'A' + index,
// on up the character codes past 'Z'.
std::string problemLabel(const Contest& contest, int32_t problem);

#endif  // STANDINGS_CONTEST_CONTEST_H_
