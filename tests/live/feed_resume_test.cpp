#include "input/feed_resume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/feed_url.h"

namespace {

using Kind = ResumePoint::Kind;

struct ResumeCase {
  std::string line;
  Kind kind;
  std::string value;
};

TEST(FeedResume, ALineGivesItsTokenOrItsEventId) {
  const std::vector<ResumeCase> cases = {
      // 2022-07 and later: the token, wherever it stands among the members.
      {R"({"type":"teams","id":"7","data":{"id":"7"},"token":"abc"})", Kind::kToken, "abc"},
      {R"({"token":"42","type":"teams","id":"7","data":null})", Kind::kToken, "42"},
      {R"({"type":"teams","id":"7","data":{"id":"7"},"token":1234})", Kind::kToken, "1234"},
      // 2020-03: the event's own id, with op.
      {R"({"id":"e9","type":"problems","op":"create","data":{"id":"a"}})", Kind::kEventId, "e9"},
      {R"({"id":"e9","type":"teams","op":"delete","data":{"id":"a"},"token":"t"})", Kind::kToken, "t"},
      // An object id alone (2022-07 without a token) says nothing of the event.
      {R"({"type":"teams","id":"7","data":{"id":"7"}})", Kind::kNone, ""},
      // Members of the same names inside data are not the event's.
      {R"({"type":"teams","id":"7","data":{"token":"no","op":"x","id":"7"}})", Kind::kNone, ""},
      {R"({"type":"teams","data":[{"token":"no"}],"id":"7"})", Kind::kNone, ""},
      {R"({"type":"teams","token":null,"id":"7","data":{}})", Kind::kNone, ""},
      // What no event is.
      {"", Kind::kNone, ""},
      {"  \r\n", Kind::kNone, ""},
      {"not json", Kind::kNone, ""},
      {R"(["token","abc"])", Kind::kNone, ""},
      {R"({"token":"abc")", Kind::kNone, ""},
      {R"({"token":"abc","data":)" + std::string(200, '[') + "}", Kind::kNone, ""},
  };
  for (const ResumeCase& c : cases) {
    const ResumePoint point = resumePointOf(c.line);
    EXPECT_EQ(point.kind, c.kind) << c.line;
    EXPECT_EQ(point.value, c.value) << c.line;
  }
}

TEST(FeedResume, TheLastPointOfABatchLooksBackAFewLines) {
  const std::string t1 = R"({"type":"a","id":"1","data":{},"token":"t1"})" "\n";
  const std::string t2 = R"({"type":"a","id":"2","data":{},"token":"t2"})" "\n";
  const std::string bare = R"({"type":"a","id":"3","data":{}})" "\n";
  EXPECT_EQ(lastResumePoint(t1 + t2).value, "t2");
  // Keep-alives after the last event do not count among the lines looked at.
  EXPECT_EQ(lastResumePoint(t1 + t2 + "\n\n\n\n\n\n").value, "t2");
  EXPECT_EQ(lastResumePoint(t1 + bare + "garbage\n" + bare).value, "t1");
  EXPECT_EQ(lastResumePoint(t1 + bare + bare + bare + bare).kind, Kind::kNone);
  EXPECT_EQ(lastResumePoint("").kind, Kind::kNone);
  EXPECT_EQ(lastResumePoint("\n").kind, Kind::kNone);
}

TEST(FeedResume, TheQueryIsPercentEncoded) {
  EXPECT_EQ(resumeQuery({Kind::kToken, "abc-1.2_3~"}), "since_token=abc-1.2_3~");
  EXPECT_EQ(resumeQuery({Kind::kToken, "a b&c=d/é"}), "since_token=a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(resumeQuery({Kind::kEventId, "e9"}), "since_id=e9");
  EXPECT_EQ(resumeQuery({}), "");
}

}  // namespace
