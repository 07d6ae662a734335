// The HTTP client over WinHTTP, in its synchronous mode on the calling thread. interrupt()
// closes the request's handle from the other thread, which WinHTTP documents as the way to
// end a call that waits on it; the timeouts of the request are the dead-link time.
//
// A certificate authority of the contest's own (--cacert) cannot be handed to WinHTTP: the
// server's certificate is then let through WinHTTP's check of its authority, and checked
// instead, before the request (and its password) is sent, against a chain engine that trusts
// that authority alone (the SENDING_REQUEST notification).
#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "input/http_client.h"
#include "support/native_text.h"

namespace {

std::wstring wideOf(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
  return wide;
}

std::string utf8Of(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string text(static_cast<std::size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], size, nullptr, nullptr);
  return text;
}

// The system's words for a WinHTTP error, without the line end; empty when it has none.
std::string systemWords(DWORD error) {
  wchar_t* words = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                      FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD size = FormatMessageW(flags, GetModuleHandleW(L"winhttp.dll"), error, 0,
                                    reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::string text = size > 0 ? utf8Of(words) : std::string();
  if (words != nullptr) LocalFree(words);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

// The certificate authorities of a PEM file, as a store; null when the file holds none.
HCERTSTORE authorityStore(const std::string& path) {
  std::FILE* file = openForReading(path);
  if (file == nullptr) return nullptr;
  std::string pem;
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file)) pem.append(buffer, got);
  std::fclose(file);
  HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
  int added = 0;
  const std::string begin = "-----BEGIN CERTIFICATE-----";
  const std::string end = "-----END CERTIFICATE-----";
  for (std::size_t at = pem.find(begin); at != std::string::npos; at = pem.find(begin, at + 1)) {
    const std::size_t stop = pem.find(end, at);
    if (stop == std::string::npos) break;
    const std::string block = pem.substr(at, stop + end.size() - at);
    DWORD size = 0;
    if (!CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                              CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
      continue;
    }
    std::vector<BYTE> der(size);
    if (CryptStringToBinaryA(block.c_str(), static_cast<DWORD>(block.size()),
                             CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr, nullptr) &&
        CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(), size,
                                         CERT_STORE_ADD_ALWAYS, nullptr)) {
      ++added;
    }
  }
  if (added == 0) {
    CertCloseStore(store, 0);
    return nullptr;
  }
  return store;
}

class WinHttpClient : public HttpClient {
 public:
  WinHttpClient() {
    const std::wstring agent = wideOf("standings/" STANDINGS_VERSION);
    session_ = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  }
  ~WinHttpClient() override {
    endTransfer();
    if (authorities_ != nullptr) CertCloseStore(authorities_, 0);
    if (session_ != nullptr) WinHttpCloseHandle(session_);
  }
  WinHttpClient(const WinHttpClient&) = delete;
  WinHttpClient& operator=(const WinHttpClient&) = delete;

  int begin(const HttpRequest& request, HttpBody& body) override;
  bool receive() override;
  HttpOutcome outcome() const override { return outcome_; }
  void interrupt() override {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    if (request_ != nullptr) {
      WinHttpCloseHandle(request_);
      request_ = nullptr;
    }
  }

 private:
  static void CALLBACK onStatus(HINTERNET handle, DWORD_PTR self, DWORD status, LPVOID, DWORD);
  // The request under way, null once it is closed (by interrupt() too).
  HINTERNET request() {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_;
  }
  bool failWith(DWORD error, bool receiving);
  bool trusted(HINTERNET request);
  void endTransfer();

  HINTERNET session_ = nullptr;
  HINTERNET connection_ = nullptr;
  std::mutex mutex_;
  HINTERNET request_ = nullptr;
  std::atomic<bool> stopped_{false};
  HttpBody* body_ = nullptr;
  std::vector<char> buffer_;  // a read, on its way to the body
  int status_ = 0;
  bool finished_ = false;
  HttpOutcome outcome_;
  // --cacert: the authorities trusted, and the verdict on the server's certificate.
  std::string caFile_;
  HCERTSTORE authorities_ = nullptr;
  bool untrusted_ = false;
  std::string untrustedWhy_;
};

void CALLBACK WinHttpClient::onStatus(HINTERNET handle, DWORD_PTR self, DWORD status, LPVOID,
                                      DWORD) {
  WinHttpClient& client = *reinterpret_cast<WinHttpClient*>(self);
  if (status != WINHTTP_CALLBACK_STATUS_SENDING_REQUEST || client.authorities_ == nullptr) return;
  // Before a byte of the request goes: a server the authority did not sign for gets nothing.
  if (client.trusted(handle)) return;
  std::lock_guard<std::mutex> lock(client.mutex_);
  if (client.request_ == handle) {
    WinHttpCloseHandle(handle);
    client.request_ = nullptr;
  }
}

bool WinHttpClient::trusted(HINTERNET request) {
  PCCERT_CONTEXT certificate = nullptr;
  DWORD size = sizeof certificate;
  if (!WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &certificate, &size) ||
      certificate == nullptr) {
    untrusted_ = true;
    untrustedWhy_ = "the server showed no certificate";
    return false;
  }
  CERT_CHAIN_ENGINE_CONFIG config{};
  config.cbSize = sizeof config;
  config.hExclusiveRoot = authorities_;
  HCERTCHAINENGINE engine = nullptr;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  bool ok = CertCreateCertificateChainEngine(&config, &engine) != 0;
  CERT_CHAIN_PARA parameters{};
  parameters.cbSize = sizeof parameters;
  ok = ok && CertGetCertificateChain(engine, certificate, nullptr, certificate->hCertStore,
                                     &parameters, 0, nullptr, &chain) != 0;
  if (ok) {
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS verdict{};
    verdict.cbSize = sizeof verdict;
    ok = CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &verdict) &&
         verdict.dwError == 0;
    if (!ok) untrustedWhy_ = "not signed by the authority in '" + caFile_ + "'";
  } else {
    untrustedWhy_ = "its chain cannot be built";
  }
  if (chain != nullptr) CertFreeCertificateChain(chain);
  if (engine != nullptr) CertFreeCertificateChainEngine(engine);
  CertFreeCertificateContext(certificate);
  untrusted_ = !ok;
  return ok;
}

int WinHttpClient::begin(const HttpRequest& request, HttpBody& body) {
  endTransfer();
  outcome_ = HttpOutcome();
  status_ = 0;
  finished_ = false;
  body_ = &body;
  untrusted_ = false;
  if (stopped_) {
    outcome_.failure = HttpFailure::kStopped;
    return 0;
  }
  if (session_ == nullptr) {
    failWith(GetLastError(), false);
    return 0;
  }
  if (request.caFile != caFile_) {
    if (authorities_ != nullptr) CertCloseStore(authorities_, 0);
    caFile_ = request.caFile;
    authorities_ = caFile_.empty() ? nullptr : authorityStore(caFile_);
  }
  if (!caFile_.empty() && authorities_ == nullptr) {
    outcome_.failure = HttpFailure::kCaFile;
    outcome_.detail = "no certificate in it";
    return 0;
  }

  std::wstring url = wideOf(request.url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) {
    failWith(GetLastError(), false);
    return 0;
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (path.empty()) path = L"/";
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

  connection_ = WinHttpConnect(session_, host.c_str(), parts.nPort, 0);
  HINTERNET opened =
      connection_ == nullptr
          ? nullptr
          : WinHttpOpenRequest(connection_, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                               WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0);
  if (opened == nullptr) {
    failWith(GetLastError(), false);
    return 0;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    request_ = opened;
    // A stop that came before the handle was known: the handle goes at once.
    if (stopped_) {
      WinHttpCloseHandle(request_);
      request_ = nullptr;
      outcome_.failure = HttpFailure::kStopped;
      return 0;
    }
  }
  const int wait = request.deadLinkMs;
  WinHttpSetTimeouts(opened, wait, wait, wait, wait);
  if (!request.user.empty()) {
    const std::wstring user = wideOf(request.user);
    const std::wstring password = wideOf(request.password);
    WinHttpSetCredentials(opened, WINHTTP_AUTH_TARGET_SERVER, WINHTTP_AUTH_SCHEME_BASIC,
                          user.c_str(), password.c_str(), nullptr);
  }
  if (secure && authorities_ != nullptr) {
    DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    WinHttpSetOption(opened, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
    DWORD_PTR self = reinterpret_cast<DWORD_PTR>(this);
    WinHttpSetOption(opened, WINHTTP_OPTION_CONTEXT_VALUE, &self, sizeof self);
    WinHttpSetStatusCallback(opened, &WinHttpClient::onStatus,
                             WINHTTP_CALLBACK_FLAG_SEND_REQUEST, 0);
  }
  if (!WinHttpSendRequest(opened, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                          0) ||
      !WinHttpReceiveResponse(opened, nullptr)) {
    failWith(GetLastError(), false);
    return 0;
  }
  DWORD code = 0;
  DWORD size = sizeof code;
  if (!WinHttpQueryHeaders(opened, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &code, &size, WINHTTP_NO_HEADER_INDEX)) {
    failWith(GetLastError(), false);
    return 0;
  }
  status_ = static_cast<int>(code);
  return status_;
}

bool WinHttpClient::receive() {
  if (finished_) return false;
  const HINTERNET handle = request();
  if (handle == nullptr || stopped_) return failWith(ERROR_WINHTTP_OPERATION_CANCELLED, true);
  // Only a 2xx answer's body is taken.
  if (status_ < 200 || status_ >= 300) {
    finished_ = true;
    return false;
  }
  DWORD available = 0;
  if (!WinHttpQueryDataAvailable(handle, &available)) return failWith(GetLastError(), true);
  if (available == 0) {
    finished_ = true;  // the body came whole
    return false;
  }
  if (buffer_.size() < available) buffer_.resize(available);
  DWORD read = 0;
  if (!WinHttpReadData(handle, buffer_.data(), available, &read)) {
    return failWith(GetLastError(), true);
  }
  if (read == 0) {
    finished_ = true;
    return false;
  }
  body_->take(buffer_.data(), read);
  return true;
}

bool WinHttpClient::failWith(DWORD error, bool receiving) {
  finished_ = true;
  HttpFailure failure = HttpFailure::kOther;
  std::string detail = systemWords(error);
  if (stopped_) {
    failure = HttpFailure::kStopped;
  } else if (untrusted_) {
    failure = HttpFailure::kCertificate;
    detail = untrustedWhy_;
  } else {
    switch (error) {
      case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        failure = HttpFailure::kNoSuchHost;
        break;
      case ERROR_WINHTTP_CANNOT_CONNECT:
        failure = HttpFailure::kCannotConnect;
        if (detail.empty()) detail = "Connection refused";
        break;
      case ERROR_WINHTTP_TIMEOUT:
      case WSAETIMEDOUT:  // Wine's
        failure = receiving ? HttpFailure::kDeadLink : HttpFailure::kCannotConnect;
        if (detail.empty()) detail = "Connection timed out";
        break;
      case ERROR_WINHTTP_SECURE_FAILURE:
      case ERROR_WINHTTP_SECURE_INVALID_CA:
      case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
      case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
      case ERROR_WINHTTP_SECURE_INVALID_CERT:
      case ERROR_WINHTTP_SECURE_CERT_REVOKED:
      case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
        failure = HttpFailure::kCertificate;
        break;
      case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        failure = HttpFailure::kCannotConnect;
        if (detail.empty()) detail = "the secure connection could not be made";
        break;
      case ERROR_WINHTTP_CONNECTION_ERROR:
      case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        failure = receiving ? HttpFailure::kCut : HttpFailure::kOther;
        break;
      default:
        break;
    }
  }
  if (detail.empty()) detail = "WinHTTP error " + std::to_string(error);
  outcome_.failure = failure;
  outcome_.detail = detail;
  return false;
}

void WinHttpClient::endTransfer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (request_ != nullptr) {
      WinHttpCloseHandle(request_);
      request_ = nullptr;
    }
  }
  if (connection_ != nullptr) {
    WinHttpCloseHandle(connection_);
    connection_ = nullptr;
  }
}

}  // namespace

std::unique_ptr<HttpClient> HttpClient::create() { return std::make_unique<WinHttpClient>(); }
