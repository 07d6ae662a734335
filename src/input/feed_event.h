// One change to a contest's objects, as the event feed's lines describe them: the lines of
// both shapes in use, and a whole collection given as an array, all come down to these.
//
// The texts point into the block of lines they were read from and live as long as it does.
// A text that the line did not give (absent, null, or not a string or number) has no data
// at all (`data() == nullptr`), so that it differs from an empty string. Numbers are texts
// too, in their own spelling.
#ifndef STANDINGS_INPUT_FEED_EVENT_H_
#define STANDINGS_INPUT_FEED_EVENT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class FeedCollection : uint8_t {
  kContest,  // a singleton: the id, if any, plays no part
  kProblems,
  kTeams,
  kJudgementTypes,
  kSubmissions,
  kJudgements,
  kGroups,
  kOrganizations,
  kAwards,
  kState,  // a singleton, as the contest is
};

enum class FeedAction : uint8_t {
  kSet,     // creates the object or replaces all it was
  kRemove,  // deletes it
  kClear,   // deletes every object of the collection: a whole new collection follows
};

// An id as the line gives it, and what the id tables key it by (see
// input/feed_id_table.h), worked out where the line is parsed, while its bytes are at hand.
struct FeedId {
  std::string_view text;  // no data when the line gives none
  uint32_t hash = 0;
  bool numeric = false;  // a decimal number below 2^32: the hash is its value
  // An id of up to 8 bytes is these bytes, the first lowest, the rest zero: the thread that
  // applies the events then compares ids without reading the lines, which the other thread
  // parsed and which sit in that core's cache.
  uint64_t word = 0;
};

constexpr std::size_t kFeedIdWordBytes = 8;

// What each collection's texts and references hold.
namespace feed_field {
// contest
constexpr int kTitle = 0;  // formal_name, else name
constexpr int kDuration = 1;
constexpr int kFreezeDuration = 2;  // scoreboard_freeze_duration
constexpr int kPenaltyTime = 3;     // whole minutes, or a relative time
// problems
constexpr int kLabel = 0;
constexpr int kOrdinal = 1;
// teams, groups and organizations
constexpr int kName = 0;  // teams: display_name, else name
// organizations
constexpr int kFormalName = 1;
constexpr int kCountry = 2;
// awards
constexpr int kCitation = 0;
// state: absolute times, or none (two more in the references' texts)
constexpr int kStarted = 0;
constexpr int kFrozen = 1;
constexpr int kEnded = 2;
constexpr int kThawed = 3;
constexpr int kFields = 4;
}  // namespace feed_field

namespace feed_ref {
// submissions
constexpr int kTeam = 0;
constexpr int kProblem = 1;
// judgements
constexpr int kSubmission = 0;
constexpr int kJudgementType = 1;  // none while the judging goes on
// teams
constexpr int kOrganization = 0;
// The contest and the state name no objects; the texts they have more of than texts go in
// the references' texts, so that every event stays as small as it was.
constexpr int kMainGroup = 0;     // contest: main_scoreboard_group_id
constexpr int kFinalized = 0;     // state
constexpr int kEndOfUpdates = 1;  // state
}  // namespace feed_ref

namespace feed_flag {
constexpr uint8_t kHidden = 1;      // teams, groups
constexpr uint8_t kSolved = 2;      // judgement types
constexpr uint8_t kPenalty = 4;     // judgement types
constexpr uint8_t kNotCurrent = 8;  // judgements: "current": false
constexpr uint8_t kTimeKnown = 16;  // submissions: contest_time is a relative time
}  // namespace feed_flag

struct FeedEvent {
  FeedCollection collection = FeedCollection::kContest;
  FeedAction action = FeedAction::kSet;
  uint8_t flags = 0;
  int32_t time = 0;  // submissions: contest_time in whole seconds, rounded down
  FeedId id;         // the object's; none for the contest
  FeedId ref[2];     // the objects it names
  std::string_view field[feed_field::kFields];
};

// The ids of a list an event names (a team's groups, an award's teams): few events have one,
// so they are kept beside the events (FeedBatch::lists), not in every event.
struct FeedList {
  uint32_t event;  // its event's place in the batch
  uint32_t begin;  // where its ids begin in the batch's list ids
  uint32_t size;
};

inline bool given(std::string_view text) { return text.data() != nullptr; }

// The id `text` keyed for the id tables.
FeedId feedId(std::string_view text);

#endif  // STANDINGS_INPUT_FEED_EVENT_H_
