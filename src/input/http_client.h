// One GET at a time to a contest server, its body taken as it comes: the HTTP and TLS of a
// mature library, behind one interface. libcurl everywhere but Windows
// (http_client_curl.cpp), WinHTTP there (http_client_winhttp.cpp). The client knows nothing
// of feeds; contest_server_source.h resumes, retries and words the failures.
#ifndef STANDINGS_INPUT_HTTP_CLIENT_H_
#define STANDINGS_INPUT_HTTP_CLIENT_H_

#include <cstddef>
#include <memory>
#include <string>

struct HttpRequest {
  std::string url;
  std::string user;  // empty: no authentication; otherwise basic authentication
  std::string password;
  std::string caFile;       // empty: the system's certificate authorities; else those in this PEM file alone
  int deadLinkMs = 150000;  // no byte for this long, connecting included: the transfer ends
};

enum class HttpFailure {
  kNone,           // the answer came whole
  kNoSuchHost,     // the server's name does not resolve
  kCannotConnect,  // refused, unreachable, timed out
  kCertificate,    // the server's certificate is not trusted
  kCaFile,         // the certificate authority file cannot be used
  kDeadLink,       // no byte for deadLinkMs
  kCut,            // the connection broke off, or the answer broke the protocol
  kStopped,        // interrupt()
  kOther,
};

struct HttpOutcome {
  HttpFailure failure = HttpFailure::kNone;
  std::string detail;  // the system's or the library's words ("Connection refused"); may be empty
};

// Where a body's bytes go as they come.
class HttpBody {
 public:
  virtual void take(const char* bytes, std::size_t size) = 0;

 protected:
  ~HttpBody() = default;
};

class HttpClient {
 public:
  static std::unique_ptr<HttpClient> create();
  virtual ~HttpClient() = default;

  // Ends any transfer under way, sends `request` and waits for the answer's status (after
  // the redirections it follows): the status, or 0 when none came (outcome() says why). The
  // body of a 2xx answer goes to `body` as it comes, in receive() (some of it maybe already
  // here); any other answer's body is passed over.
  virtual int begin(const HttpRequest& request, HttpBody& body) = 0;
  // Waits for more of the body: true once some has gone to the body, false when the body has
  // ended (outcome(): kNone when it came whole). False again after that.
  virtual bool receive() = 0;
  virtual HttpOutcome outcome() const = 0;

  // Any thread: the wait of begin() or receive() under way, and every later one, ends
  // promptly with kStopped.
  virtual void interrupt() = 0;
};

#endif  // STANDINGS_INPUT_HTTP_CLIENT_H_
