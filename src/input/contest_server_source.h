// A contest server's event feed, read over HTTP or HTTPS as a live source (live_source.h).
//
// It reads `.../event-feed` of the contest's address (feed_url.h), following it
// (`stream=true`) or taking what the server has now (`stream=false`), and hands on whole
// lines only, keep-alive blank lines included. It is read on a thread of its own, ahead of its
// reader (read_ahead_source.h), so onChange comes on that thread. A connection that is cut, ends, or brings no
// byte for LiveTiming::deadLinkMs is taken up again after the last event received that says
// where it stands (feed_resume.h), after a wait of retryWaitMs(try); the status says
// `reconnecting (try N)` meanwhile. When the server no longer knows that event (400), or the
// feed gives none, the feed is read again from its start (startedOver()).
//
// Before the server's first 2xx answer every failure ends the reading, with error():
// `URL: wrong user or password` (401, 403), `URL: no such contest (404)`,
// `URL: cannot connect: Connection refused`, `URL: certificate not trusted: ...`, a name that
// does not resolve, any other status. After it, every failure is retried until stop(). The
// address in messages never holds the password.
#ifndef STANDINGS_INPUT_CONTEST_SERVER_SOURCE_H_
#define STANDINGS_INPUT_CONTEST_SERVER_SOURCE_H_

#include <memory>
#include <string>

#include "input/live_source.h"

struct ContestServer {
  std::string address;   // as given: `.../api/contests/ID`, `.../ID/` or `.../event-feed`
  bool follow = true;    // stream=true; false: what the server has now, then the end
  std::string user;      // empty: no authentication
  std::string password;
  std::string caFile;    // --cacert: the contest's own certificate authority (PEM); empty: the system's
};

std::unique_ptr<LiveSource> openContestServer(const ContestServer& server,
                                              const LiveOptions& options);

#endif  // STANDINGS_INPUT_CONTEST_SERVER_SOURCE_H_
