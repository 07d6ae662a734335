// The address of a contest's event feed, made from the address a user gives: the contest's
// API address (`.../api/contests/ID`, with or without a last `/`) or the feed's own
// (`.../event-feed`), over http:// or https://. Pure text; nothing is fetched.
#ifndef STANDINGS_INPUT_FEED_URL_H_
#define STANDINGS_INPUT_FEED_URL_H_

#include <string>
#include <string_view>

#include "input/feed_resume.h"

// Whether `text` names a contest server rather than a file: it starts with http:// or
// https://, in any case.
bool isContestAddress(std::string_view text);

struct FeedAddress {
  std::string feed;   // the feed's URL: `.../event-feed`, with the query given, if any
  std::string shown;  // the address as given, for messages, with no user or password in it
  std::string error;  // why the address cannot be used (to follow "standings: "); empty if it can
};

// A user and password inside the address (`https://user:secret@host/...`) are refused: the
// password would be on the command line. The fragment is dropped; `stream`, `since_token`
// and `since_id` in the query are left to feedRequest().
FeedAddress feedAddressOf(std::string_view given);

// The request for the feed: `stream=true` (follow it) or `stream=false` (what the server has
// now), and the events after `after` when it is a resume point.
std::string feedRequest(const std::string& feed, bool follow, const ResumePoint& after);

// `text` with every byte but A-Z, a-z, 0-9 and - . _ ~ written as %XX.
std::string percentEncoded(std::string_view text);

#endif  // STANDINGS_INPUT_FEED_URL_H_
