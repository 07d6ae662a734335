#include "input/feed_tables.h"

#include <algorithm>

#include "input/feed_time.h"

namespace {

// What the budget counts for a record, beyond its texts: the record and its copy while the
// records grow.
template <class Record>
constexpr uint64_t kRecordBytes = 2 * sizeof(Record);

// A JSON number as the feed spells it, rounded down to a whole one; nothing for any other
// text or one beyond `limit` either way.
std::optional<int64_t> wholeNumber(std::string_view text, int64_t limit) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++at;
  int64_t value = 0;
  const std::size_t digits = at;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > limit) return std::nullopt;
  }
  if (at == digits) return std::nullopt;
  bool fraction = false;
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      fraction = fraction || text[at] != '0';
    }
  }
  // An exponent is valid JSON but no feed writes one for these numbers.
  if (at != text.size()) return std::nullopt;
  return negative ? -value - (fraction ? 1 : 0) : value;
}

// penalty_time: whole minutes as a number, or a relative time.
std::optional<int32_t> penaltyMinutes(std::string_view text) {
  if (text.find(':') != std::string_view::npos) {
    const std::optional<int32_t> seconds = parseRelativeTime(text);
    if (!seconds || *seconds < 0) return std::nullopt;
    return *seconds / 60;
  }
  const std::optional<int64_t> minutes = wholeNumber(text, INT32_MAX);
  if (!minutes || *minutes < 0) return std::nullopt;
  return static_cast<int32_t>(*minutes);
}

// A length of time from 0 on, as a relative time.
std::optional<int32_t> duration(std::string_view text) {
  const std::optional<int32_t> seconds = parseRelativeTime(text);
  if (!seconds || *seconds < 0) return std::nullopt;
  return seconds;
}

// A value of the feed as a message shows it: a number as it is spelt, anything else in
// quotes, and no more of it than a message has room for.
std::string shownValue(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  const bool number =
      !text.empty() && text.find_first_not_of("-+.0123456789eE") == std::string_view::npos;
  std::string shown(text.substr(0, kLongest));
  if (text.size() > kLongest) shown += "...";
  return number ? shown : "\"" + shown + "\"";
}

// Reads the contest's `text` with `read`: the value, or none with `unusable` set to the
// value as shown when one was given.
template <class Read>
std::optional<int32_t> contestValue(std::string_view text, Read read, std::string& unusable) {
  unusable.clear();
  if (!given(text)) return std::nullopt;
  const std::optional<int32_t> value = read(text);
  if (!value) unusable = shownValue(text);
  return value;
}

}  // namespace

void FeedTables::expect(uint64_t bytes) {
  // A submission and its judgement take 400 bytes or more in the feeds we know; more only
  // leaves some of the room unused, and never touched.
  constexpr uint64_t kBytesPerSubmission = 300;
  const uint64_t count =
      std::min(bytes / kBytesPerSubmission,
               budget_.left() / (kRecordBytes<FeedSubmission> + kRecordBytes<FeedJudgement>));
  if (count < 1024) return;
  submissions.records.reserve(count);
  submissions.ids.reserve(count);
  judgements.records.reserve(count);
  judgements.ids.reserve(count);
}

template <class Record>
uint32_t FeedTables::reference(FeedCollectionTable<Record>& table, const FeedId& id) {
  return given(id.text) ? number(table, id) : FeedIdTable::kNone;
}

template <class Record>
uint32_t FeedTables::number(FeedCollectionTable<Record>& table, const FeedId& id) {
  const uint32_t n = table.ids.intern(id, budget_);
  // Ids are numbered in turn: a new one is the next record.
  if (n == table.records.size()) {
    budget_.take(kRecordBytes<Record>, "the feed's objects");
    table.records.emplace_back();
  }
  return n;
}

void FeedTables::setText(std::string& kept, std::string_view text, const char* what) {
  if (text.size() > kept.size()) budget_.take(text.size() - kept.size(), what);
  kept.assign(text.data() == nullptr ? "" : text.data(), text.size());
}

void FeedTables::setContest(const FeedEvent& event) {
  contest.present = true;
  setText(contest.title, event.field[feed_field::kTitle], "the contest's name");
  contest.duration =
      contestValue(event.field[feed_field::kDuration], duration, contest.unusableDuration);
  contest.freezeDuration = contestValue(event.field[feed_field::kFreezeDuration], duration,
                                        contest.unusableFreezeDuration);
  contest.penaltyMinutes = contestValue(event.field[feed_field::kPenaltyTime], penaltyMinutes,
                                        contest.unusablePenaltyTime);
  setText(contest.mainGroup, event.ref[feed_ref::kMainGroup].text, "the contest's main group");
}

// The numbers of the ids of an event's list, as references into `table`.
template <class Record>
std::vector<uint32_t> FeedTables::references(FeedCollectionTable<Record>& table, ListIds list) {
  std::vector<uint32_t> numbers;
  const auto size = static_cast<size_t>(list.second - list.first);
  if (size == 0) return numbers;
  budget_.take(size * sizeof(uint32_t), "the feed's lists");
  numbers.reserve(size);
  for (const std::string_view* id = list.first; id != list.second; ++id) {
    numbers.push_back(number(table, feedId(*id)));
  }
  return numbers;
}

void FeedTables::apply(const FeedBatch& batch) {
  size_t next = 0;
  for (size_t i = 0; i < batch.events.size(); ++i) {
    apply(batch.events[i], batch.lists.empty() ? ListIds{nullptr, nullptr}
                                               : batch.listOf(static_cast<uint32_t>(i), &next));
  }
}

FeedTables::Changes FeedTables::takeChanges() {
  settleVerdicts();
  for (const uint32_t submission : changes_.submissions) touched_[submission] = 0;
  Changes taken = std::move(changes_);
  changes_ = Changes{};
  return taken;
}

void FeedTables::touch(uint32_t submission) {
  if (submission == FeedIdTable::kNone) return;
  if (submission >= touched_.size()) touched_.resize(std::max<size_t>(submission + 1, 2 * touched_.size()), 0);
  if (touched_[submission] != 0) return;
  touched_[submission] = 1;
  changes_.submissions.push_back(submission);
}

uint32_t FeedTables::verdictOf(uint32_t submission) const {
  const uint32_t judgement = submissions.records[submission].verdict;
  return judgement == FeedIdTable::kNone ? FeedIdTable::kNone : judgements.records[judgement].type;
}

// A judgement set or changed: it gives its submission's verdict when it is current and has a
// type (it is the one set last); one that gave it and no longer does leaves the submission
// to be looked at anew.
void FeedTables::judge(uint32_t submission, uint32_t judgement) {
  if (submission == FeedIdTable::kNone) return;
  FeedSubmission& record = submissions.records[submission];
  const FeedJudgement& given = judgements.records[judgement];
  if (judgements.present(judgement) && given.current && given.type != FeedIdTable::kNone) {
    record.verdict = judgement;
  } else if (record.verdict == judgement) {
    rejudge(submission);
  }
  touch(submission);
}

// The judgement that gave the submission's verdict is gone: its verdict is to be worked out
// from all its judgements. Until then it has none, so that no later change of another of its
// judgements is taken for the one that gave it; one that is current and has a type gives it
// meanwhile, as it would have after the look (it is the one set last).
void FeedTables::rejudge(uint32_t submission) {
  submissions.records[submission].verdict = FeedIdTable::kNone;
  unsettled_.push_back(submission);
}

void FeedTables::settleVerdicts() {
  if (unsettled_.empty()) return;
  std::vector<uint8_t> open(submissions.records.size(), 0);
  for (const uint32_t submission : unsettled_) open[submission] = 1;
  unsettled_.clear();
  unsettled_.shrink_to_fit();
  // Each one's last current judgement with a type (the one set last among them).
  for (uint32_t n = 0; n < judgements.records.size(); ++n) {
    const FeedJudgement& judgement = judgements.records[n];
    if (judgement.submission >= open.size() || open[judgement.submission] == 0 ||
        !judgements.present(n) || !judgement.current || judgement.type == FeedIdTable::kNone) {
      continue;
    }
    uint32_t& verdict = submissions.records[judgement.submission].verdict;
    if (verdict == FeedIdTable::kNone || judgement.order >= judgements.records[verdict].order) {
      verdict = n;
    }
  }
}

void FeedTables::apply(const FeedEvent& event, ListIds list) {
  if (events_ != UINT32_MAX) ++events_;
  switch (event.collection) {
    case FeedCollection::kSubmissions:
    case FeedCollection::kJudgements:
      if (event.action == FeedAction::kClear) changes_.structure = true;
      break;
    case FeedCollection::kAwards:
    case FeedCollection::kState:
      changes_.told = true;
      break;
    default:
      changes_.structure = true;
  }
  if (event.action == FeedAction::kClear) {
    switch (event.collection) {
      case FeedCollection::kContest:
        contest.present = false;
        break;
      case FeedCollection::kProblems:
        ++problems.generation;
        break;
      case FeedCollection::kTeams:
        ++teams.generation;
        break;
      case FeedCollection::kJudgementTypes:
        ++judgementTypes.generation;
        break;
      case FeedCollection::kSubmissions:
        ++submissions.generation;
        break;
      case FeedCollection::kJudgements:
        ++judgements.generation;
        // A whole new collection follows: every verdict comes with it again.
        for (FeedSubmission& submission : submissions.records) submission.verdict = FeedIdTable::kNone;
        break;
      case FeedCollection::kGroups:
        ++groups.generation;
        break;
      case FeedCollection::kOrganizations:
        ++organizations.generation;
        break;
      case FeedCollection::kAwards:
        ++awards.generation;
        break;
      case FeedCollection::kState:
        state = FeedState{};
        break;
    }
    return;
  }
  if (event.action == FeedAction::kRemove) {
    auto remove = [&](auto& table) {
      const uint32_t n = table.ids.find(event.id);
      if (n != FeedIdTable::kNone && n < table.records.size()) table.records[n].generation = 0;
      return n != FeedIdTable::kNone && n < table.records.size() ? n : FeedIdTable::kNone;
    };
    switch (event.collection) {
      case FeedCollection::kContest:
        contest.present = false;
        break;
      case FeedCollection::kProblems:
        remove(problems);
        break;
      case FeedCollection::kTeams:
        remove(teams);
        break;
      case FeedCollection::kJudgementTypes:
        remove(judgementTypes);
        break;
      case FeedCollection::kSubmissions:
        touch(remove(submissions));
        break;
      case FeedCollection::kJudgements: {
        const uint32_t n = remove(judgements);
        if (n != FeedIdTable::kNone) judge(judgements.records[n].submission, n);
        break;
      }
      case FeedCollection::kGroups:
        remove(groups);
        break;
      case FeedCollection::kOrganizations:
        remove(organizations);
        break;
      case FeedCollection::kAwards:
        remove(awards);
        break;
      case FeedCollection::kState:
        state = FeedState{};
        break;
    }
    return;
  }

  const std::string_view* field = event.field;
  switch (event.collection) {
    case FeedCollection::kContest:
      setContest(event);
      break;
    case FeedCollection::kProblems: {
      FeedProblem& problem = problems.records[number(problems, event.id)];
      problem.generation = problems.generation;
      const std::optional<int64_t> ordinal =
          given(field[feed_field::kOrdinal])
              ? wholeNumber(field[feed_field::kOrdinal], INT64_MAX / 10)
              : std::nullopt;
      problem.hasOrdinal = ordinal.has_value();
      problem.ordinal = ordinal.value_or(0);
      // A problem without a label is headed by its id.
      const std::string_view label =
          given(field[feed_field::kLabel]) ? field[feed_field::kLabel] : event.id.text;
      setText(problem.label, label, "the problems' labels");
      break;
    }
    case FeedCollection::kTeams: {
      FeedTeam& team = teams.records[number(teams, event.id)];
      team.generation = teams.generation;
      team.hidden = (event.flags & feed_flag::kHidden) != 0;
      setText(team.name, field[feed_field::kName], "the teams' names");
      // Its organisation and groups are numbered in tables of their own: the team's record
      // stays where it is.
      team.organization = reference(organizations, event.ref[feed_ref::kOrganization]);
      team.groups = references(groups, list);
      break;
    }
    case FeedCollection::kGroups: {
      FeedGroup& group = groups.records[number(groups, event.id)];
      group.generation = groups.generation;
      group.hidden = (event.flags & feed_flag::kHidden) != 0;
      setText(group.name, given(field[feed_field::kName]) ? field[feed_field::kName] : event.id.text,
              "the groups' names");
      break;
    }
    case FeedCollection::kOrganizations: {
      FeedOrganization& organization = organizations.records[number(organizations, event.id)];
      organization.generation = organizations.generation;
      setText(organization.name, field[feed_field::kName], "the organizations' names");
      setText(organization.formalName, field[feed_field::kFormalName], "the organizations' names");
      setText(organization.country, field[feed_field::kCountry], "the organizations' names");
      break;
    }
    case FeedCollection::kAwards: {
      const uint32_t n = number(awards, event.id);
      std::vector<uint32_t> winners = references(teams, list);
      FeedAward& award = awards.records[n];
      award.generation = awards.generation;
      setText(award.citation, field[feed_field::kCitation], "the awards' citations");
      award.teams = std::move(winners);
      break;
    }
    case FeedCollection::kState: {
      state.present = true;
      setText(state.started, field[feed_field::kStarted], "the contest's state");
      setText(state.frozen, field[feed_field::kFrozen], "the contest's state");
      setText(state.ended, field[feed_field::kEnded], "the contest's state");
      setText(state.thawed, field[feed_field::kThawed], "the contest's state");
      setText(state.finalized, event.ref[feed_ref::kFinalized].text, "the contest's state");
      setText(state.endOfUpdates, event.ref[feed_ref::kEndOfUpdates].text, "the contest's state");
      break;
    }
    case FeedCollection::kJudgementTypes: {
      FeedJudgementType& type = judgementTypes.records[number(judgementTypes, event.id)];
      type.generation = judgementTypes.generation;
      type.solved = (event.flags & feed_flag::kSolved) != 0;
      type.penalty = (event.flags & feed_flag::kPenalty) != 0;
      break;
    }
    case FeedCollection::kSubmissions: {
      const uint32_t n = number(submissions, event.id);
      const uint32_t team = reference(teams, event.ref[feed_ref::kTeam]);
      const uint32_t problem = reference(problems, event.ref[feed_ref::kProblem]);
      FeedSubmission& submission = submissions.records[n];
      submission.generation = submissions.generation;
      submission.team = team;
      submission.problem = problem;
      submission.timeKnown = (event.flags & feed_flag::kTimeKnown) != 0;
      submission.time = event.time;
      if (submission.firstSeen == 0) submission.firstSeen = ++submissionsSet_;
      touch(n);
      break;
    }
    case FeedCollection::kJudgements: {
      const uint32_t n = number(judgements, event.id);
      const uint32_t submission = reference(submissions, event.ref[feed_ref::kSubmission]);
      const uint32_t type = reference(judgementTypes, event.ref[feed_ref::kJudgementType]);
      FeedJudgement& judgement = judgements.records[n];
      const uint32_t before = judgement.submission;
      judgement.generation = judgements.generation;
      judgement.submission = submission;
      judgement.type = type;
      judgement.order = events_;
      judgement.current = (event.flags & feed_flag::kNotCurrent) == 0;
      // Moved to another submission: the one it judged before is looked at anew.
      if (before != submission && before != FeedIdTable::kNone &&
          submissions.records[before].verdict == n) {
        rejudge(before);
        touch(before);
      }
      judge(submission, n);
      break;
    }
  }
}
