#include "input/feed_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AddressCase {
  std::string given;
  std::string feed;  // empty: refused
  std::string shown;
};

TEST(FeedUrl, TheFeedOfAContestAddress) {
  const std::string api = "https://cds.example.org/api/contests/wf2026";
  const std::vector<AddressCase> cases = {
      {api, api + "/event-feed", api},
      {api + "/", api + "/event-feed", api + "/"},
      {api + "//", api + "/event-feed", api + "//"},
      {api + "/event-feed", api + "/event-feed", api + "/event-feed"},
      {api + "/event-feed/", api + "/event-feed", api + "/event-feed/"},
      {"HTTP://host:8080/domjudge/api/v4/contests/3", "HTTP://host:8080/domjudge/api/v4/contests/3/event-feed",
       "HTTP://host:8080/domjudge/api/v4/contests/3"},
      // The query given is kept, but for what the requests set themselves; a fragment goes.
      {api + "?strict=true&stream=false&since_token=9", api + "/event-feed?strict=true", ""},
      {api + "/event-feed?types=submissions#top", api + "/event-feed?types=submissions", ""},
      {"https://host?x=1", "https://host/event-feed?x=1", "https://host?x=1"},
      // Refused: no server, another scheme, a password in the address (never shown).
      {"https://", "", "https://"},
      {"https:///api/contests/x", "", "https:///api/contests/x"},
      {"ftp://host/api/contests/x", "", "ftp://host/api/contests/x"},
      {"https://jury:secret@host/api/contests/x", "", "https://host/api/contests/x"},
      {"https://jury@host/api/contests/x", "", "https://host/api/contests/x"},
  };
  for (const AddressCase& c : cases) {
    const FeedAddress address = feedAddressOf(c.given);
    EXPECT_EQ(address.feed.empty() ? "" : address.feed, c.feed) << c.given;
    EXPECT_EQ(address.error.empty(), !c.feed.empty()) << c.given << ": " << address.error;
    if (!c.shown.empty()) {
      EXPECT_EQ(address.shown, c.shown) << c.given;
    }
    EXPECT_EQ(address.error.find("secret"), std::string::npos) << c.given;
    if (!address.error.empty()) {
      EXPECT_EQ(address.error.rfind(address.shown, 0), 0u) << address.error;
    }
  }
}

TEST(FeedUrl, TheRequestFollowsOrNotAndResumes) {
  const std::string feed = "http://h/api/contests/c/event-feed";
  EXPECT_EQ(feedRequest(feed, true, {}), feed + "?stream=true");
  EXPECT_EQ(feedRequest(feed, false, {}), feed + "?stream=false");
  EXPECT_EQ(feedRequest(feed, true, {ResumePoint::Kind::kToken, "t 5"}),
            feed + "?stream=true&since_token=t%205");
  EXPECT_EQ(feedRequest(feed + "?strict=1", false, {ResumePoint::Kind::kEventId, "e5"}),
            feed + "?strict=1&stream=false&since_id=e5");
}

TEST(FeedUrl, ContestAddressesAreHttpOrHttps) {
  for (const char* yes : {"http://x", "https://x", "HTTPS://x", "Http://x"}) {
    EXPECT_TRUE(isContestAddress(yes)) << yes;
  }
  for (const char* no : {"", "-", "runlog.txt", "http:/x", "https", "ftp://x", "./http://x"}) {
    EXPECT_FALSE(isContestAddress(no)) << no;
  }
}

}  // namespace
