#include "input/feed_line_parser.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "input/feed_time.h"
#include "support/line_feeds.h"

namespace {

// `text` is `literal`: compared as a word or two, where a comparison of string views would
// call memcmp for every key of every line.
template <std::size_t N>
bool is(std::string_view text, const char (&literal)[N]) {
  return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

// The members of an object in "data" that some collection reads. The type of the event may
// come after its data, so all of them are kept until the line has been read.
enum Member : uint8_t {
  kId,
  kName,
  kFormalName,
  kDisplayName,
  kLabel,
  kOrdinal,
  kHidden,
  kSolved,
  kPenalty,
  kCurrent,
  kDuration,
  kPenaltyTime,
  kFreezeDuration,
  kTeamId,
  kProblemId,
  kContestTime,
  kSubmissionId,
  kJudgementTypeId,
  kMemberCount,
  kOtherMember = kMemberCount,
};

Member memberOf(const char* key, std::size_t size) {
  const std::string_view k(key, size);
  switch (size) {
    case 2:
      return is(k, "id") ? kId : kOtherMember;
    case 4:
      return is(k, "name") ? kName : kOtherMember;
    case 5:
      return is(k, "label") ? kLabel : kOtherMember;
    case 6:
      return is(k, "hidden") ? kHidden : is(k, "solved") ? kSolved : kOtherMember;
    case 7:
      return is(k, "team_id")   ? kTeamId
             : is(k, "ordinal") ? kOrdinal
             : is(k, "penalty") ? kPenalty
             : is(k, "current") ? kCurrent
                                : kOtherMember;
    case 8:
      return is(k, "duration") ? kDuration : kOtherMember;
    case 10:
      return is(k, "problem_id") ? kProblemId : kOtherMember;
    case 11:
      return is(k, "formal_name") ? kFormalName : kOtherMember;
    case 12:
      return is(k, "contest_time")   ? kContestTime
             : is(k, "display_name") ? kDisplayName
             : is(k, "penalty_time") ? kPenaltyTime
                                     : kOtherMember;
    case 13:
      return is(k, "submission_id") ? kSubmissionId : kOtherMember;
    case 17:
      return is(k, "judgement_type_id") ? kJudgementTypeId : kOtherMember;
    case 26:
      return is(k, "scoreboard_freeze_duration") ? kFreezeDuration : kOtherMember;
    default:
      return kOtherMember;
  }
}

// The members of the event itself.
enum RootMember : uint8_t { kRootType, kRootId, kRootOp, kRootData, kRootOther };

RootMember rootMemberOf(const char* key, std::size_t size) {
  const std::string_view k(key, size);
  if (is(k, "type")) return kRootType;
  if (is(k, "id")) return kRootId;
  if (is(k, "data")) return kRootData;
  if (is(k, "op")) return kRootOp;
  return kRootOther;
}

enum class Kind : uint8_t { kAbsent, kText, kTrue, kFalse, kNull, kContainer };

// A scalar as read: strings and numbers alike are texts (numbers in their own spelling).
struct Value {
  const char* data = nullptr;
  uint32_t size = 0;
  Kind kind = Kind::kAbsent;

  std::string_view text() const {
    return kind == Kind::kText ? std::string_view(data, size) : std::string_view();
  }
};

// An object of "data", one member slot each; only those marked present hold anything, so
// that emptying it costs one store, not a clearing of every slot.
struct Element {
  uint32_t present = 0;
  Value member[kMemberCount];

  Value get(Member m) const { return present & (1u << m) ? member[m] : Value(); }
  void set(Member m, const Value& value) {
    member[m] = value;
    present |= 1u << m;
  }
  void clear() { present = 0; }
};

// A member of an array's object, kept compactly: the arrays are the whole-collection events,
// which can hold thousands of objects.
struct KeptMember {
  Value value;
  Member member;
};

// A member kept takes six bytes of its line at least: the shortest key read, "id", its ':'
// and a value.
uint64_t mostKeptMembers(uint64_t lineBytes) { return lineBytes / 6 + 1; }

enum class DataKind : uint8_t { kAbsent, kObject, kArray, kNull, kOther };

// RapidJSON parses a nested value by a call of its own, so a line of a million brackets
// would exhaust the stack. Its iterative parser has no such limit but takes a fifth longer
// on every line. Instead a line nested deeper than any event goes is refused (the handler
// stops the parse before it goes deeper), as a line that cannot be read.
constexpr int kDeepest = 64;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the JSON number that `text` starts with (RFC 8259's grammar), or 0 when it
// starts with none. `text` ends before `end` or at a byte that no number holds.
std::size_t numberLength(const char* text, const char* end) {
  const char* at = text;
  if (at < end && *at == '-') ++at;
  if (at < end && *at == '0') {
    ++at;
  } else if (at < end && *at >= '1' && *at <= '9') {
    while (at < end && isDigit(*at)) ++at;
  } else {
    return 0;
  }
  if (at < end && *at == '.') {
    if (at + 1 == end || !isDigit(at[1])) return 0;
    at += 2;
    while (at < end && isDigit(*at)) ++at;
  }
  if (at < end && (*at == 'e' || *at == 'E')) {
    const char* digits = at + 1;
    if (digits < end && (*digits == '+' || *digits == '-')) ++digits;
    if (digits == end || !isDigit(*digits)) return 0;
    at = digits + 1;
    while (at < end && isDigit(*at)) ++at;
  }
  return static_cast<std::size_t>(at - text);
}

// Calls `each(offset, length)` for every number of the line [begin, end) outside its
// strings, as a JSON parser would meet them. On a line that is no valid JSON the numbers
// found may be no numbers to a parser, which then fails on the line all the same.
template <class Each>
void forEachNumber(const char* begin, const char* end, Each each) {
  for (const char* at = begin; at < end;) {
    if (*at == '"') {
      for (++at; at < end && *at != '"'; ++at) {
        if (*at == '\\' && at + 1 < end) ++at;
      }
      ++at;
    } else if (*at == '-' || isDigit(*at)) {
      const std::size_t length = numberLength(at, end);
      if (length == 0) {
        ++at;
        continue;
      }
      each(static_cast<std::size_t>(at - begin), length);
      at += length;
    } else {
      ++at;
    }
  }
}

// Collects what one line holds, as RapidJSON reports it (its SAX interface).
class LineHandler {
 public:
  // The line about to be parsed, for an array in it to reserve its room once; and, when it
  // is parsed again with its numbers stood in for, its copy as it was, where the numbers'
  // own texts are.
  void startLine(const char* begin, const char* end, const char* original) {
    lineStart_ = begin;
    lineEnd_ = end;
    original_ = original;
    arrayRoom_ = false;
  }

  // Gives back the room of the arrays of a block once it is more than a line usually needs.
  void trimScratch() {
    constexpr std::size_t kKept = 4096;
    if (kept_.capacity() > kKept) std::vector<KeptMember>().swap(kept_);
    if (elementEnds_.capacity() > kKept) std::vector<uint32_t>().swap(elementEnds_);
  }

  void reset() {
    depth_ = 0;
    rootKey_ = kRootOther;
    type_ = id_ = op_ = Value();
    data_ = DataKind::kAbsent;
    inDataArray_ = false;
    elementDepth_ = 0;
    memberKey_ = kOtherMember;
    object_.clear();
    kept_.clear();
    elementEnds_.clear();
  }

  // RapidJSON's handler interface.
  bool Null() { return scalar(Value{nullptr, 0, Kind::kNull}); }
  bool Bool(bool b) { return scalar(Value{nullptr, 0, b ? Kind::kTrue : Kind::kFalse}); }
  // Numbers arrive as texts only (kParseNumbersAsStringsFlag); these are never called.
  bool Int(int) { return scalar(Value()); }
  bool Uint(unsigned) { return scalar(Value()); }
  bool Int64(int64_t) { return scalar(Value()); }
  bool Uint64(uint64_t) { return scalar(Value()); }
  bool Double(double) { return scalar(Value()); }
  bool RawNumber(const char* text, rapidjson::SizeType size, bool) {
    // A stand-in 0: the number's own text is at the same place in the copy, and is put back
    // there before the events are made.
    if (original_ != nullptr) {
      const char* own = original_ + (text - lineStart_);
      size = static_cast<rapidjson::SizeType>(numberLength(own, own + (lineEnd_ - text)));
    }
    return scalar(Value{text, size, Kind::kText});
  }
  bool String(const char* text, rapidjson::SizeType size, bool) {
    return scalar(Value{text, size, Kind::kText});
  }
  bool Key(const char* key, rapidjson::SizeType size, bool) {
    if (depth_ == 1) {
      rootKey_ = rootMemberOf(key, size);
    } else if (elementDepth_ != 0 && depth_ == elementDepth_) {
      memberKey_ = memberOf(key, size);
    }
    return true;
  }
  bool StartObject() {
    if (depth_ == kDeepest) return false;
    if (depth_ == 1 && rootKey_ == kRootData) {
      startData(DataKind::kObject);
      startElement(2);
    } else if (depth_ == 2 && inDataArray_) {
      startElement(3);
    } else {
      container();
    }
    ++depth_;
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    --depth_;
    if (elementDepth_ != 0 && depth_ == elementDepth_ - 1) endElement();
    return true;
  }
  bool StartArray() {
    // The event itself must be an object.
    if (depth_ == 0 || depth_ == kDeepest) return false;
    if (depth_ == 1 && rootKey_ == kRootData) {
      startData(DataKind::kArray);
      inDataArray_ = true;
    } else {
      container();
    }
    ++depth_;
    return true;
  }
  bool EndArray(rapidjson::SizeType) {
    --depth_;
    if (depth_ == 1) inDataArray_ = false;
    return true;
  }

  // Appends the line's events to `events`, once the line has been read whole.
  void emit(std::vector<FeedEvent>& events) const;

 private:
  bool scalar(const Value& value) {
    if (depth_ == 1) {
      switch (rootKey_) {
        case kRootType:
          type_ = value;
          break;
        case kRootId:
          id_ = value;
          break;
        case kRootOp:
          op_ = value;
          break;
        case kRootData:
          startData(value.kind == Kind::kNull ? DataKind::kNull : DataKind::kOther);
          break;
        case kRootOther:
          break;
      }
    } else if (elementDepth_ != 0 && depth_ == elementDepth_ && memberKey_ != kOtherMember) {
      object_.set(memberKey_, value);
    }
    return depth_ != 0;  // the event itself must be an object
  }

  // A container as a value: where a member's value is expected, it is none of the kinds a
  // member may have.
  void container() {
    if (depth_ == 1 && rootKey_ != kRootOther) {
      scalar(Value{nullptr, 0, Kind::kContainer});
    } else if (elementDepth_ != 0 && depth_ == elementDepth_ && memberKey_ != kOtherMember) {
      object_.set(memberKey_, Value{nullptr, 0, Kind::kContainer});
    }
  }

  // A repeated "data" member: the last one counts.
  void startData(DataKind kind) {
    data_ = kind;
    kept_.clear();
    elementEnds_.clear();
    object_.clear();
    elementDepth_ = 0;
    if (kind == DataKind::kArray && !arrayRoom_) reserveArrayRoom();
  }

  // An array's objects are no more than the line's '{', its members kept no more than its
  // ':' or a sixth of its bytes, and keeping them never grows the vectors past that (where
  // growing would hold the old and the new side by side): room counted by the block's
  // scratch.
  void reserveArrayRoom() {
    arrayRoom_ = true;
    const auto length = static_cast<std::size_t>(lineEnd_ - lineStart_);
    const std::size_t objects = countByte(lineStart_, length, '{');
    const std::size_t members =
        std::min<std::size_t>(countByte(lineStart_, length, ':'), mostKeptMembers(length));
    if (kept_.capacity() < members) kept_.reserve(members);
    if (elementEnds_.capacity() < objects) elementEnds_.reserve(objects);
  }

  void startElement(int depth) {
    object_.clear();
    elementDepth_ = depth;
    memberKey_ = kOtherMember;
  }

  void endElement() {
    if (data_ == DataKind::kArray) {
      for (int m = 0; m < kMemberCount; ++m) {
        if (object_.present & (1u << m)) {
          kept_.push_back(KeptMember{object_.member[m], static_cast<Member>(m)});
        }
      }
      elementEnds_.push_back(static_cast<uint32_t>(kept_.size()));
    }
    // The data object itself stays in object_ for emit.
    elementDepth_ = 0;
  }

  int depth_ = 0;
  RootMember rootKey_ = kRootOther;
  Value type_, id_, op_;
  DataKind data_ = DataKind::kAbsent;
  bool inDataArray_ = false;  // within the array of "data", where its objects are
  int elementDepth_ = 0;      // the depth of the members of the object being read; 0 outside one
  Member memberKey_ = kOtherMember;
  Element object_;
  std::vector<KeptMember> kept_;
  std::vector<uint32_t> elementEnds_;
  const char* lineStart_ = nullptr;
  const char* lineEnd_ = nullptr;
  const char* original_ = nullptr;  // the line's copy while it is parsed again
  bool arrayRoom_ = false;          // reserved for this line
};

bool collectionOf(std::string_view type, FeedCollection* collection) {
  if (is(type, "submissions"))
    *collection = FeedCollection::kSubmissions;
  else if (is(type, "judgements"))
    *collection = FeedCollection::kJudgements;
  else if (is(type, "teams"))
    *collection = FeedCollection::kTeams;
  else if (is(type, "problems"))
    *collection = FeedCollection::kProblems;
  else if (is(type, "judgement-types"))
    *collection = FeedCollection::kJudgementTypes;
  // The older shape names the contest as a collection.
  else if (is(type, "contest") || is(type, "contests"))
    *collection = FeedCollection::kContest;
  else
    return false;
  return true;
}

std::string_view firstText(const Value& preferred, const Value& fallback) {
  return preferred.kind == Kind::kText ? preferred.text() : fallback.text();
}

FeedId refOf(const Value& value) {
  const std::string_view text = value.text();
  return given(text) ? feedId(text) : FeedId();
}

// The event that sets object `id` of `collection` to what `element` says.
FeedEvent setEvent(FeedCollection collection, std::string_view id, const Element& element) {
  FeedEvent event;
  event.collection = collection;
  event.action = FeedAction::kSet;
  if (collection != FeedCollection::kContest) event.id = feedId(id);
  const auto m = [&element](Member member) { return element.get(member); };
  switch (collection) {
    case FeedCollection::kContest:
      event.field[feed_field::kTitle] = firstText(m(kFormalName), m(kName));
      event.field[feed_field::kDuration] = m(kDuration).text();
      event.field[feed_field::kFreezeDuration] = m(kFreezeDuration).text();
      event.field[feed_field::kPenaltyTime] = m(kPenaltyTime).text();
      break;
    case FeedCollection::kProblems:
      event.field[feed_field::kLabel] = m(kLabel).text();
      event.field[feed_field::kOrdinal] = m(kOrdinal).text();
      break;
    case FeedCollection::kTeams:
      event.field[feed_field::kName] = firstText(m(kDisplayName), m(kName));
      if (m(kHidden).kind == Kind::kTrue) event.flags |= feed_flag::kHidden;
      break;
    case FeedCollection::kJudgementTypes:
      if (m(kSolved).kind == Kind::kTrue) event.flags |= feed_flag::kSolved;
      if (m(kPenalty).kind == Kind::kTrue) event.flags |= feed_flag::kPenalty;
      break;
    case FeedCollection::kSubmissions:
      event.ref[feed_ref::kTeam] = refOf(m(kTeamId));
      event.ref[feed_ref::kProblem] = refOf(m(kProblemId));
      if (const std::string_view time = m(kContestTime).text(); given(time)) {
        if (const std::optional<int32_t> seconds = parseRelativeTime(time)) {
          event.time = *seconds;
          event.flags |= feed_flag::kTimeKnown;
        }
      }
      break;
    case FeedCollection::kJudgements:
      event.ref[feed_ref::kSubmission] = refOf(m(kSubmissionId));
      event.ref[feed_ref::kJudgementType] = refOf(m(kJudgementTypeId));
      if (m(kCurrent).kind == Kind::kFalse) event.flags |= feed_flag::kNotCurrent;
      break;
  }
  return event;
}

FeedEvent removeEvent(FeedCollection collection, std::string_view id) {
  FeedEvent event;
  event.collection = collection;
  event.action = FeedAction::kRemove;
  if (collection != FeedCollection::kContest) event.id = feedId(id);
  return event;
}

void LineHandler::emit(std::vector<FeedEvent>& events) const {
  FeedCollection collection;
  if (type_.kind != Kind::kText || !collectionOf(type_.text(), &collection)) return;
  const bool singleton = collection == FeedCollection::kContest;
  const std::string_view dataId = data_ == DataKind::kObject ? object_.get(kId).text() : "";

  if (op_.kind == Kind::kText) {
    // The older shape: the event has an id of its own, the object's is in its data.
    if (data_ != DataKind::kObject || (!singleton && !given(dataId))) return;
    if (is(op_.text(), "delete")) {
      events.push_back(removeEvent(collection, dataId));
    } else {
      events.push_back(setEvent(collection, dataId, object_));
    }
    return;
  }

  const std::string_view id = id_.text();
  if (given(id) || singleton) {
    if (data_ == DataKind::kObject) {
      events.push_back(setEvent(collection, given(id) ? id : dataId, object_));
    } else if (data_ == DataKind::kNull) {
      events.push_back(removeEvent(collection, id));
    }
    return;
  }
  if (id_.kind != Kind::kAbsent && id_.kind != Kind::kNull) return;
  if (data_ == DataKind::kArray) {
    FeedEvent clear;
    clear.collection = collection;
    clear.action = FeedAction::kClear;
    events.push_back(clear);
    uint32_t start = 0;
    for (const uint32_t end : elementEnds_) {
      Element element;
      for (uint32_t i = start; i < end; ++i) element.set(kept_[i].member, kept_[i].value);
      start = end;
      const std::string_view elementId = element.get(kId).text();
      if (given(elementId)) events.push_back(setEvent(collection, elementId, element));
    }
  } else if (data_ == DataKind::kObject && given(dataId)) {
    events.push_back(setEvent(collection, dataId, object_));
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

constexpr unsigned kParseFlags =
    rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;

}  // namespace

struct FeedLineParser::Impl {
  rapidjson::Reader reader;
  LineHandler handler;
  std::vector<char> copy;  // the line being parsed, as it was

  // Parses the line [start, end), which ends in a NUL, into the handler; true when it is
  // one whole JSON document.
  bool parseLine(char* start, char* end) {
    handler.reset();
    rapidjson::InsituStringStream stream(start);
    const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, handler);
    lastError = result.Code();
    // The parse stops at a NUL byte as at the line's end; a line holding one is broken.
    return !result.IsError() && stream.Tell() == static_cast<std::size_t>(end - start);
  }

  // Parses the line again from its copy with a 0 in place of each number, padded with
  // blanks to the number's length, and then puts the numbers back: the events' texts of
  // numbers point at them.
  bool parseWithoutNumbers(char* start, char* end) {
    const auto length = static_cast<std::size_t>(end - start);
    std::memcpy(start, copy.data(), length);
    forEachNumber(start, end, [start](std::size_t offset, std::size_t size) {
      start[offset] = '0';
      std::memset(start + offset + 1, ' ', size - 1);
    });
    handler.startLine(start, end, copy.data());
    const bool read = parseLine(start, end);
    forEachNumber(copy.data(), copy.data() + length, [&](std::size_t offset, std::size_t size) {
      std::memcpy(start + offset, copy.data() + offset, size);
    });
    handler.startLine(start, end, nullptr);
    return read;
  }

  rapidjson::ParseErrorCode lastError = rapidjson::kParseErrorNone;
};

uint64_t FeedParseScratch::bytes() const {
  return objects * (sizeof(FeedEvent) + sizeof(uint32_t)) +
         mostKeptMembers(lineBytes) * sizeof(KeptMember) + lineBytes;
}

FeedParseScratch feedParseScratch(const char* begin, const char* end) {
  const auto length = static_cast<std::size_t>(end - begin);
  FeedParseScratch scratch;
  scratch.objects = countByte(begin, length, '{');
  scratch.lineBytes = length;
  return scratch;
}

FeedLineParser::FeedLineParser() : impl_(new Impl) {}
FeedLineParser::~FeedLineParser() = default;

void FeedLineParser::parse(char* begin, char* end, const FeedParseScratch& scratch,
                           FeedBatch& batch) {
  // Every event opens with a '{' of its own: the events never outgrow this.
  batch.events.reserve(batch.events.size() + scratch.objects);
  char* line = begin;
  while (line < end) {
    char* lineEnd =
        static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
    if (lineEnd == nullptr) lineEnd = end;
    ++batch.lines;
    *lineEnd = '\0';
    char* start = line;
    line = lineEnd + 1;
    while (start < lineEnd && isBlank(*start)) ++start;
    if (start == lineEnd) continue;  // a keep-alive

    bool read = false;
    if (*start == '{') {
      // Parsing in place changes the line; a copy keeps it for a second parse.
      impl_->copy.assign(start, lineEnd);
      impl_->copy.push_back('\0');
      impl_->handler.startLine(start, lineEnd, nullptr);
      read = impl_->parseLine(start, lineEnd);
      if (!read && impl_->lastError == rapidjson::kParseErrorNumberTooBig) {
        read = impl_->parseWithoutNumbers(start, lineEnd);
      }
    }
    if (read) {
      impl_->handler.emit(batch.events);
    } else {
      if (batch.brokenLines++ == 0) batch.firstBroken = batch.lines;
    }
  }
  // A block's long line leaves no room behind it for the blocks after it.
  constexpr std::size_t kKeptCopy = 64 << 10;
  if (impl_->copy.capacity() > kKeptCopy) std::vector<char>().swap(impl_->copy);
  impl_->handler.trimScratch();
}
