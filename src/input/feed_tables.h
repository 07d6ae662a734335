// The objects of a contest as the feed's events leave them: the last event for an object
// wins, whatever order the events come in (a judgement may come before its submission).
// Nothing is resolved here: references stay ids (numbered by FeedIdTable) until the feed has
// been read whole; input/feed_contest.h makes the contest of them.
#ifndef STANDINGS_INPUT_FEED_TABLES_H_
#define STANDINGS_INPUT_FEED_TABLES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/feed_event.h"
#include "input/feed_line_parser.h"
#include "input/feed_id_table.h"
#include "input/memory_budget.h"
#include "support/bulk_memory.h"

struct FeedContestInfo {
  bool present = false;
  std::string title;
  // Each of these is none when the feed gives no usable value; the value it gave then, if
  // any, is kept for the message, as the feed spells it (a string in quotes), cut short.
  std::optional<int32_t> duration;        // seconds, from 0 on
  std::optional<int32_t> freezeDuration;  // seconds, from 0 on
  std::optional<int32_t> penaltyMinutes;
  std::string mainGroup;  // main_scoreboard_group_id; empty for none  // from 0 on
  std::string unusableDuration;
  std::string unusableFreezeDuration;
  std::string unusablePenaltyTime;
};

struct FeedProblem {
  uint32_t generation = 0;  // present while it equals the collection's
  bool hasOrdinal = false;
  int64_t ordinal = 0;
  std::string label;
};

struct FeedTeam {
  uint32_t generation = 0;
  bool hidden = false;
  std::string name;
  uint32_t organization = FeedIdTable::kNone;  // a number of the organizations' ids
  std::vector<uint32_t> groups;                // numbers of the groups' ids
};

struct FeedGroup {
  uint32_t generation = 0;
  bool hidden = false;
  std::string name;
};

struct FeedOrganization {
  uint32_t generation = 0;
  std::string name;
  std::string formalName;
  std::string country;
};

struct FeedAward {
  uint32_t generation = 0;
  std::string citation;
  std::vector<uint32_t> teams;  // numbers of the teams' ids
};

// The contest's state: its absolute times as the feed gives them, empty for none.
struct FeedState {
  bool present = false;
  std::string started, frozen, ended, thawed, finalized, endOfUpdates;
};

struct FeedJudgementType {
  uint32_t generation = 0;
  bool solved = false;
  bool penalty = false;
};

struct FeedSubmission {
  uint32_t generation = 0;
  uint32_t team = FeedIdTable::kNone;     // a number of the teams' ids
  uint32_t problem = FeedIdTable::kNone;  // a number of the problems' ids
  int32_t time = 0;                       // whole seconds, when timeKnown
  bool timeKnown = false;
  uint32_t firstSeen = 0;  // 1 for the first submission set, and so on; 0 while never set
  // The judgement that gives its verdict: its last current one with a type (the one set
  // last among them); kNone while it has none.
  uint32_t verdict = FeedIdTable::kNone;
};

struct FeedJudgement {
  uint32_t generation = 0;
  uint32_t submission = FeedIdTable::kNone;  // a number of the submissions' ids
  uint32_t type = FeedIdTable::kNone;        // a number of the judgement types' ids
  uint32_t order = 0;                        // when it was last set, among all events
  bool current = true;
};

// One collection: the ids, a record for each (also for ids only referred to so far), and
// the generation that present records carry. Deleting the whole collection starts a new
// generation, so that it costs the same whatever the collection's size.
template <class Record>
struct FeedCollectionTable {
  FeedIdTable ids;
  std::vector<Record, BulkAllocator<Record>> records;
  uint32_t generation = 1;

  bool present(uint32_t number) const {
    return number < records.size() && records[number].generation == generation;
  }
};

class FeedTables {
 public:
  explicit FeedTables(MemoryBudget& budget) : budget_(budget) {}

  // Makes room ahead for the submissions and judgements of a feed of `bytes` bytes, as far
  // as the budget could count them: growing the largest arrays as they fill would copy them
  // and fault in their pages twice.
  void expect(uint64_t bytes);

  // `list` holds the ids of the list the event names, if any (FeedBatch::listOf).
  using ListIds = std::pair<const std::string_view*, const std::string_view*>;
  void apply(const FeedEvent& event, ListIds list = {nullptr, nullptr});
  // Every event of a batch, in order.
  void apply(const FeedBatch& batch);

  FeedContestInfo contest;
  FeedCollectionTable<FeedProblem> problems;
  FeedCollectionTable<FeedTeam> teams;
  FeedCollectionTable<FeedJudgementType> judgementTypes;
  FeedCollectionTable<FeedSubmission> submissions;
  FeedCollectionTable<FeedJudgement> judgements;
  FeedCollectionTable<FeedGroup> groups;
  FeedCollectionTable<FeedOrganization> organizations;
  FeedCollectionTable<FeedAward> awards;
  FeedState state;

  uint32_t submissionsSet() const { return submissionsSet_; }

  // The judgement type a submission's verdict is, kNone while it has no judgement with one;
  // as of the last settleVerdicts().
  uint32_t verdictOf(uint32_t submission) const;
  // Works out anew the verdicts of the submissions whose judgement that gave it was taken
  // back (no longer current, removed, moved), in one look over every judgement for all of
  // them: a rejudging of thousands of submissions costs one look, not one each. takeChanges()
  // and makeFeedContest call it.
  void settleVerdicts();

  // What changed since the last call, for a contest kept up to date as the feed comes: the
  // objects the board is made of (the contest, problems, teams, judgement types, groups,
  // organisations: the contest is then made anew), what is told of it (awards, state), and
  // the submissions whose runs changed (set, removed, or judged anew), each once.
  struct Changes {
    bool structure = false;
    bool told = false;
    std::vector<uint32_t> submissions;
  };
  Changes takeChanges();

 private:
  template <class Record>
  uint32_t number(FeedCollectionTable<Record>& table, const FeedId& id);
  template <class Record>
  uint32_t reference(FeedCollectionTable<Record>& table, const FeedId& id);
  template <class Record>
  std::vector<uint32_t> references(FeedCollectionTable<Record>& table, ListIds list);
  void setContest(const FeedEvent& event);
  void setText(std::string& kept, std::string_view text, const char* what);

  MemoryBudget& budget_;
  uint32_t events_ = 0;
  uint32_t submissionsSet_ = 0;
  void touch(uint32_t submission);
  void judge(uint32_t submission, uint32_t judgement);
  void rejudge(uint32_t submission);
  Changes changes_;
  std::vector<uint32_t> unsettled_;  // submissions left to settleVerdicts(), maybe repeated
  std::vector<uint8_t> touched_;  // by submission: in changes_.submissions
};

#endif  // STANDINGS_INPUT_FEED_TABLES_H_
