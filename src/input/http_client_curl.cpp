// The HTTP client over libcurl's multi interface, driven on the calling thread: a wait is
// curl_multi_poll, which interrupt() wakes with curl_multi_wakeup.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string_view>

#include "input/http_client.h"

namespace {

// The longest a poll sleeps before the dead-link clock is looked at again.
constexpr int kLongestPollMs = 1000;
// What curl asks of the socket at a time: large enough that a feed read over a fast link
// is not held back by the number of calls.
constexpr long kReceiveBufferBytes = 256 * 1024;

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const char kCertificateProblem[] = "SSL certificate problem: ";

class CurlClient : public HttpClient {
 public:
  CurlClient() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
  }
  ~CurlClient() override {
    endTransfer();
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
  }
  CurlClient(const CurlClient&) = delete;
  CurlClient& operator=(const CurlClient&) = delete;

  int begin(const HttpRequest& request, HttpBody& body) override;
  bool receive() override;
  HttpOutcome outcome() const override { return outcome_; }
  void interrupt() override {
    stopped_ = true;
    curl_multi_wakeup(multi_);
  }

 private:
  static size_t onBody(char* data, size_t size, size_t count, void* self);
  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  void configure(const HttpRequest& request);
  long responseCode() const;
  // Runs the transfer until `done` holds or it ends: false when it ended.
  template <class Done>
  bool drive(Done done);
  void finishWith(CURLcode code);
  void endTransfer();

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  bool attached_ = false;  // easy_ is in multi_
  std::atomic<bool> stopped_{false};
  HttpBody* body_ = nullptr;
  uint64_t taken_ = 0;  // bytes of the body taken
  bool headersDone_ = false;
  bool finished_ = false;
  int64_t lastByteMs_ = 0;
  int deadLinkMs_ = 0;
  HttpOutcome outcome_;
  char errors_[CURL_ERROR_SIZE] = {};
};

size_t CurlClient::onBody(char* data, size_t size, size_t count, void* self) {
  CurlClient& client = *static_cast<CurlClient*>(self);
  const size_t bytes = size * count;
  client.lastByteMs_ = nowMs();
  const long code = client.responseCode();
  if (code >= 200 && code < 300 && bytes > 0) {
    client.body_->take(data, bytes);
    client.taken_ += bytes;
  }
  return bytes;
}

size_t CurlClient::onHeader(char* data, size_t size, size_t count, void* self) {
  CurlClient& client = *static_cast<CurlClient*>(self);
  const size_t bytes = size * count;
  client.lastByteMs_ = nowMs();
  const std::string_view line(data, bytes);
  if (line == "\r\n" || line == "\n") {
    // The end of one answer's headers: the last, unless it is an interim answer or a
    // redirection curl follows.
    const long code = client.responseCode();
    char* redirect = nullptr;
    curl_easy_getinfo(client.easy_, CURLINFO_REDIRECT_URL, &redirect);
    const bool followed = code >= 300 && code < 400 && redirect != nullptr;
    if (code >= 200 && !followed) client.headersDone_ = true;
  }
  return bytes;
}

long CurlClient::responseCode() const {
  long code = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

void CurlClient::configure(const HttpRequest& request) {
  curl_easy_reset(easy_);
  curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
  // Signals are the program's; curl runs on a reading thread.
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, "standings/" STANDINGS_VERSION);
  curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.deadLinkMs));
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errors_);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlClient::onBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlClient::onHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  if (!request.user.empty()) {
    // Basic authentication, sent with the request (and, as curl does, to no other host a
    // redirection leads to).
    curl_easy_setopt(easy_, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(easy_, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(easy_, CURLOPT_PASSWORD, request.password.c_str());
  }
  if (!request.caFile.empty()) {
    curl_easy_setopt(easy_, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(easy_, CURLOPT_CAPATH, nullptr);
  }
}

int CurlClient::begin(const HttpRequest& request, HttpBody& body) {
  endTransfer();
  outcome_ = HttpOutcome();
  if (stopped_) {
    outcome_.failure = HttpFailure::kStopped;
    return 0;
  }
  configure(request);
  body_ = &body;
  headersDone_ = false;
  finished_ = false;
  errors_[0] = '\0';
  deadLinkMs_ = request.deadLinkMs;
  lastByteMs_ = nowMs();
  curl_multi_add_handle(multi_, easy_);
  attached_ = true;
  drive([this] { return headersDone_; });
  // An answer that ended without a blank line after its headers still has its status.
  return headersDone_ || (finished_ && outcome_.failure == HttpFailure::kNone)
             ? static_cast<int>(responseCode())
             : 0;
}

bool CurlClient::receive() {
  if (!attached_) return false;
  const uint64_t before = taken_;
  return drive([this, before] { return taken_ > before; });
}

template <class Done>
bool CurlClient::drive(Done done) {
  while (true) {
    if (stopped_) {
      outcome_.failure = HttpFailure::kStopped;
      endTransfer();
      return false;
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
        finishWith(message->data.result);
      }
    }
    if (done()) return true;
    if (finished_) {
      endTransfer();
      return false;
    }
    const int64_t quiet = nowMs() - lastByteMs_;
    if (quiet >= deadLinkMs_) {
      outcome_.failure = HttpFailure::kDeadLink;
      endTransfer();
      return false;
    }
    const int wait = static_cast<int>(std::min<int64_t>(deadLinkMs_ - quiet, kLongestPollMs));
    curl_multi_poll(multi_, nullptr, 0, wait, nullptr);
  }
}

void CurlClient::finishWith(CURLcode code) {
  finished_ = true;
  std::string detail = errors_[0] != '\0' ? errors_ : curl_easy_strerror(code);
  HttpFailure failure = HttpFailure::kOther;
  switch (code) {
    case CURLE_OK:
      failure = HttpFailure::kNone;
      detail.clear();
      break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      failure = HttpFailure::kNoSuchHost;
      break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT: {
      failure = HttpFailure::kCannotConnect;
      long osError = 0;
      curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osError);
      if (osError != 0) detail = std::strerror(static_cast<int>(osError));
      break;
    }
    case CURLE_PEER_FAILED_VERIFICATION:
      failure = HttpFailure::kCertificate;
      if (detail.compare(0, sizeof kCertificateProblem - 1, kCertificateProblem) == 0) {
        detail.erase(0, sizeof kCertificateProblem - 1);
      }
      break;
    case CURLE_SSL_CACERT_BADFILE:
      failure = HttpFailure::kCaFile;
      break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      failure = HttpFailure::kCut;
      break;
    default:
      break;
  }
  outcome_.failure = failure;
  outcome_.detail = detail;
}

void CurlClient::endTransfer() {
  if (!attached_) return;
  curl_multi_remove_handle(multi_, easy_);
  attached_ = false;
}

}  // namespace

std::unique_ptr<HttpClient> HttpClient::create() { return std::make_unique<CurlClient>(); }
