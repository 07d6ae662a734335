#include "input/feed_resume.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstddef>

#include "input/feed_url.h"

namespace {

// Lines looked at from the end of a batch for a resume point.
constexpr int kLinesLookedAt = 4;
// Nesting deeper than this is no event (and would take the parser's stack).
constexpr int kDeepest = 64;

// Takes the top-level members "token", "id" and "op" of one JSON object, passing over
// everything nested.
class TopLevelMembers : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TopLevelMembers> {
 public:
  enum class Member { kOther, kToken, kId, kOp };

  bool Default() { return take(nullptr, 0); }
  bool RawNumber(const char* text, rapidjson::SizeType size, bool) { return take(text, size); }
  bool String(const char* text, rapidjson::SizeType size, bool) { return take(text, size); }
  bool Key(const char* key, rapidjson::SizeType size, bool) {
    if (depth_ == 1) {
      const std::string_view name(key, size);
      member_ = name == "token" ? Member::kToken
                : name == "id"  ? Member::kId
                : name == "op"  ? Member::kOp
                                : Member::kOther;
    }
    return true;
  }
  bool StartObject() { return open(); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() { return depth_ == 0 ? false : open(); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  bool hasToken = false, hasId = false, hasOp = false;
  std::string token, id;

 private:
  bool open() {
    if (depth_ == kDeepest) return false;
    member_ = Member::kOther;
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  // A value; one of the members looked for when it stands at the top level. `text` is null
  // for a value that is no string or number (null, true, false).
  bool take(const char* text, std::size_t size) {
    if (depth_ != 1) return depth_ != 0;
    if (text != nullptr && member_ == Member::kToken) {
      hasToken = true;
      token.assign(text, size);
    } else if (text != nullptr && member_ == Member::kId) {
      hasId = true;
      id.assign(text, size);
    } else if (member_ == Member::kOp) {
      hasOp = true;
    }
    member_ = Member::kOther;
    return true;
  }

  int depth_ = 0;
  Member member_ = Member::kOther;
};

bool blank(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

ResumePoint resumePointOf(std::string_view line) {
  // Most feeds give every event a token or none: a line without the member's name is passed
  // over without being parsed.
  if (line.find("\"token\"") == std::string_view::npos && line.find("\"op\"") == std::string_view::npos) {
    return {};
  }
  TopLevelMembers members;
  rapidjson::MemoryStream stream(line.data(), line.size());
  rapidjson::Reader reader;
  const rapidjson::ParseResult parsed =
      reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag>(
          stream, members);
  if (!parsed) return {};
  if (members.hasToken) return {ResumePoint::Kind::kToken, members.token};
  if (members.hasOp && members.hasId) return {ResumePoint::Kind::kEventId, members.id};
  return {};
}

ResumePoint lastResumePoint(std::string_view lines) {
  int looked = 0;
  std::size_t end = lines.size();
  while (end > 0 && looked < kLinesLookedAt) {
    // The line that ends at `end`, its line feed at end - 1.
    std::size_t start = end - 1;
    while (start > 0 && lines[start - 1] != '\n') --start;
    const std::string_view line = lines.substr(start, end - start);
    end = start;
    if (blank(line)) continue;
    ++looked;
    ResumePoint point = resumePointOf(line);
    if (point.kind != ResumePoint::Kind::kNone) return point;
  }
  return {};
}

std::string resumeQuery(const ResumePoint& point) {
  switch (point.kind) {
    case ResumePoint::Kind::kToken:
      return "since_token=" + percentEncoded(point.value);
    case ResumePoint::Kind::kEventId:
      return "since_id=" + percentEncoded(point.value);
    case ResumePoint::Kind::kNone:
      break;
  }
  return std::string();
}
