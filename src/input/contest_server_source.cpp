/*
 * Reads a contest server's event feed over HTTP through an HttpClient and hands the reader whole
 * lines from a LineBuffer. next() drives the work. On its first call it checks the address and the
 * CA file, then loops through connecting, receiving and a Step that says whether to go on, return
 * or start over. The client pushes body bytes back into take(), which buffers them and keeps the
 * latest resume point, so a new request goes on after the last event read. Failures before the
 * first 2xx answer end the reading through fail(); after that answer each one is noted once while
 * it repeats and retried with a growing try count.
 */
#include "input/contest_server_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "input/feed_resume.h"
#include "input/feed_url.h"
#include "input/http_client.h"
#include "input/line_buffer.h"
#include "input/read_ahead_source.h"
#include "support/native_text.h"

namespace {

std::string withDetail(std::string text, const std::string& detail) {
  if (!detail.empty()) text += ": " + detail;
  return text;
}

// Rounds up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2, 1000 gives 1 and 0 gives 0.
std::string seconds(int ms) { return std::to_string((ms + 999) / 1000); }

// Why no answer came, as a line after "standings: ".
std::string failureText(const std::string& shown, const HttpOutcome& outcome,
                        const ContestServer& server, int deadLinkMs) {
  // kNone, kStopped and kOther leave the switch and get the general text below it.
  switch (outcome.failure) {
    case HttpFailure::kNoSuchHost:
      return shown + ": cannot connect: unknown server name";
    case HttpFailure::kCannotConnect:
      return withDetail(shown + ": cannot connect", outcome.detail);
    case HttpFailure::kCertificate:
      return withDetail(shown + ": certificate not trusted", outcome.detail);
    case HttpFailure::kCaFile:
      return withDetail(shown + ": cannot use the certificate authority in '" + server.caFile + "'",
                        outcome.detail);
    case HttpFailure::kDeadLink:
      return shown + ": no answer for " + seconds(deadLinkMs) + " seconds";
    case HttpFailure::kCut:
      return withDetail(shown + ": the connection broke off", outcome.detail);
    case HttpFailure::kNone:
    case HttpFailure::kStopped:
    case HttpFailure::kOther:
      break;
  }
  return withDetail(shown + ": cannot read the feed", outcome.detail);
}

std::string statusText(const std::string& shown, int status) {
  // Any other status is shown by its number, e.g. 500 gives "URL: the server answered 500".
  if (status == 401 || status == 403) return shown + ": wrong user or password";
  if (status == 404) return shown + ": no such contest (404)";
  return shown + ": the server answered " + std::to_string(status);
}

// The private HttpBody base lets `*this` be passed to the client's begin(), which then delivers
// the body through take().
class ContestServerSource : public LiveSource, private HttpBody {
 public:
  ContestServerSource(const ContestServer& server, const LiveOptions& options)
      : LiveSource(options.onChange),
        server_(server),
        timing_(options.timing),
        address_(feedAddressOf(server.address)),
        lines_(options.longestLine),
        client_(HttpClient::create()) {}

 protected:
  std::size_t next(char* into, std::size_t room) override;
  void interrupt() override { client_->interrupt(); }

 private:
  enum class Step { kGoOn, kReturn, kStartOver };

  Step connect();
  Step connectionEnded();
  // The body's bytes, as the client hands them on.
  void take(const char* bytes, std::size_t size) override;
  // Takes note of lines made whole: their resume point, and those cut for their length.
  void madeWhole(std::string_view lines);
  // Everything of this reading given up, for the feed to be read from its start.
  void restart();
  // A note of a failed try, unless it says what the last one said.
  void tellFailure(const std::string& why);

  const ContestServer server_;
  const LiveTiming timing_;
  const FeedAddress address_;
  LineBuffer lines_;
  std::unique_ptr<HttpClient> client_;
  ResumePoint resume_;
  int attempt_ = 0;         // tries since lines last came; 0 before the first
  bool answered_ = false;   // the server has given a 2xx answer once
  bool open_ = false;       // a transfer is under way
  bool received_ = false;   // lines of this reading have come
  bool complete_ = false;   // the body of a request without stream came whole
  bool started_ = false;
  std::string lastFailure_;  // the last failed try's note, not told again while it repeats
};

// started_ makes the address and CA checks run only once. The CA file is opened only to prove it
// can be read, so a bad path fails before any connection is made.
std::size_t ContestServerSource::next(char* into, std::size_t room) {
  if (!started_) {
    started_ = true;
    if (!address_.error.empty()) return fail(address_.error);
    if (!server_.caFile.empty()) {
      std::FILE* file = openForReading(server_.caFile);
      if (file == nullptr) {
        return fail("cannot read '" + server_.caFile + "': " + std::strerror(errno));
      }
      std::fclose(file);
    }
  }
  while (true) {
    if (stopRequested()) return end();
    // Buffered lines are drained before complete_ is looked at, so the last lines of a
    // stream=false body still reach the reader.
    if (lines_.hasLines()) return lines_.take(into, room);
    if (complete_) return end();
    Step step = Step::kGoOn;
    if (!open_) {
      step = connect();
    } else {
      // Whole lines go straight to the reader when they fit.
      lines_.lend(into, room);
      const bool more = client_->receive();
      // Bytes already lent to the reader are returned before the end of the transfer is handled.
      if (const std::size_t direct = lines_.endLoan()) return direct;
      if (!more) step = connectionEnded();
    }
    // kReturn hands back 0 bytes, and kGoOn goes round the loop again.
    if (step == Step::kReturn) return 0;
    if (step == Step::kStartOver) return startOver();
  }
}

ContestServerSource::Step ContestServerSource::connect() {
  // attempt_ is 0 on the first try and again once lines have come, so there is no wait. Otherwise
  // the wait grows with the try, and a false result from pause() ends the reading.
  if (attempt_ == 0) {
    setStatus({LiveState::kConnecting, 0});
  } else {
    setStatus({LiveState::kReconnecting, attempt_});
    if (!pause(retryWaitMs(timing_, attempt_))) {
      end();
      return Step::kReturn;
    }
  }
  HttpRequest request;
  request.url = feedRequest(address_.feed, server_.follow, resume_);
  request.user = server_.user;
  request.password = server_.password;
  request.caFile = server_.caFile;
  request.deadLinkMs = timing_.deadLinkMs;
  const int status = client_->begin(request, *this);
  // A status of 0 means no HTTP answer came at all; outcome() says why.
  if (status == 0) {
    const HttpOutcome outcome = client_->outcome();
    if (outcome.failure == HttpFailure::kStopped) {
      end();
      return Step::kReturn;
    }
    const std::string why = failureText(address_.shown, outcome, server_, timing_.deadLinkMs);
    // Before any 2xx answer a failure is final; answered_ is never cleared, even by restart(), so
    // later failures are retried.
    if (!answered_) {
      fail(why);
      return Step::kReturn;
    }
    tellFailure(why);
    ++attempt_;
    return Step::kGoOn;
  }
  if (status >= 200 && status < 300) {
    answered_ = open_ = true;
    lastFailure_.clear();
    setStatus({LiveState::kLive, 0});
    return Step::kGoOn;
  }
  // A 400 while a resume point is in use means the server forgot that event. restart() clears the
  // point, so the next request reads from the start. Without a resume point a 400 is treated like
  // any other status.
  if (status == 400 && resume_.kind != ResumePoint::Kind::kNone) {
    note(address_.shown +
         ": the server no longer knows the last event read: the feed is read again from its start");
    restart();
    return Step::kStartOver;
  }
  if (!answered_) {
    fail(statusText(address_.shown, status));
    return Step::kReturn;
  }
  tellFailure(statusText(address_.shown, status));
  ++attempt_;
  return Step::kGoOn;
}

void ContestServerSource::tellFailure(const std::string& why) {
  // A repeating cause, e.g. a dead link each try, is noted once until a different cause comes or a
  // 2xx answer clears lastFailure_.
  if (why == lastFailure_) return;
  lastFailure_ = why;
  note(why + "; trying again");
}

ContestServerSource::Step ContestServerSource::connectionEnded() {
  open_ = false;
  const HttpOutcome outcome = client_->outcome();
  // After a stop the loop goes on only to see stopRequested() and end.
  if (outcome.failure == HttpFailure::kStopped) return Step::kGoOn;
  // A stream=false body that came whole is finished. The buffer completes its partial line, and
  // complete_ ends the reading once the lines are drained.
  if (outcome.failure == HttpFailure::kNone && !server_.follow) {
    lines_.endPartial();
    complete_ = true;
    return Step::kGoOn;
  }
  // The line under way comes again after the last whole one.
  lines_.dropPartial();
  const std::string why = outcome.failure == HttpFailure::kNone
                              ? address_.shown + ": the server ended the feed"
                              : failureText(address_.shown, outcome, server_, timing_.deadLinkMs);
  // The try count is saved across restart(), which zeroes it, so waits keep growing even when the
  // feed is read from its start.
  ++attempt_;
  // Starting over happens only if lines of this reading came. With none, the same request can
  // simply be retried.
  if (received_ && resume_.kind == ResumePoint::Kind::kNone) {
    note(why + "; it gives no token to go on from: the feed is read again from its start");
    const int attempt = attempt_;
    restart();
    attempt_ = attempt;
    return Step::kStartOver;
  }
  // Cleared so that a failure of the next connect is noted even if it matches an earlier one.
  lastFailure_.clear();
  note(why + "; trying again");
  return Step::kGoOn;
}

void ContestServerSource::take(const char* bytes, std::size_t size) {
  madeWhole(lines_.append(bytes, size));
}

// Any whole line resets attempt_, so a drop after data has flowed again waits like a first retry.
// A batch with no resume point keeps the earlier one.
void ContestServerSource::madeWhole(std::string_view whole) {
  if (!whole.empty()) {
    received_ = true;
    attempt_ = 0;
    ResumePoint point = lastResumePoint(whole);
    if (point.kind != ResumePoint::Kind::kNone) resume_ = std::move(point);
  }
  // Lines dropped for their length are reported per batch, e.g. 1 gives "1 line longer than N
  // bytes passed over".
  if (const uint64_t overlong = lines_.takeOverlong()) {
    note(address_.shown + ": " + std::to_string(overlong) + (overlong == 1 ? " line" : " lines") +
         " longer than " + std::to_string(lines_.longestLine()) + " bytes passed over");
  }
}

// answered_, open_ and lastFailure_ are left as they are; only the reading's data and position go.
void ContestServerSource::restart() {
  lines_.clear();
  resume_ = ResumePoint();
  attempt_ = 0;
  received_ = false;
  complete_ = false;
}

}  // namespace

std::unique_ptr<LiveSource> openContestServer(const ContestServer& server,
                                              const LiveOptions& options) {
  // readAhead builds the source through this factory with its own options; the source copies
  // `server` when it is built.
  return readAhead(
      [&server](const LiveOptions& own) {
        return std::make_unique<ContestServerSource>(server, own);
      },
      options);
}
