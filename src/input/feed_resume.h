// Where a contest server's event feed can be taken up again after a cut: after the last event
// taken that says where it stands. The feed of 2022-07 and later gives events a `token`
// (asked for again with since_token); the one of 2020-03 gives each event an `id` of its own,
// beside `op` (since_id). A server may give tokens to some events only: resuming after an
// earlier one sends events again that were taken already, which the feed allows (each event
// is an object's whole state).
#ifndef STANDINGS_INPUT_FEED_RESUME_H_
#define STANDINGS_INPUT_FEED_RESUME_H_

#include <string>
#include <string_view>

struct ResumePoint {
  enum class Kind { kNone, kToken, kEventId };
  Kind kind = Kind::kNone;
  std::string value;
};

// The resume point one line of the feed gives: its top-level "token" (a string or a
// number), else, for an event of the 2020-03 form (one with "op"), its top-level "id". kNone
// for a blank line, a line that is no JSON object, or one with neither.
ResumePoint resumePointOf(std::string_view line);

// The last resume point among `lines` (whole lines, each ending in a line feed), looking back
// over a few of the last lines that are not blank: the server gives one to every event, or
// to some; kNone when those few have none.
ResumePoint lastResumePoint(std::string_view lines);

// The query parameter that asks for the events after `point`: `since_token=VALUE` or
// `since_id=VALUE`, percent-encoded; empty for kNone.
std::string resumeQuery(const ResumePoint& point);

#endif  // STANDINGS_INPUT_FEED_RESUME_H_
