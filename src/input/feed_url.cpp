#include "input/feed_url.h"


namespace {

const char kFeedPath[] = "/event-feed";

// ASCII only, whatever the locale.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lowerAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

std::size_t schemeLength(std::string_view text) {
  if (startsWithNoCase(text, "http://")) return 7;
  if (startsWithNoCase(text, "https://")) return 8;
  return 0;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The query's parameters other than those feedRequest() sets.
std::string keptQuery(std::string_view query) {
  std::string kept;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view parameter = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const std::string_view name = parameter.substr(0, parameter.find('='));
    if (name.empty() || name == "stream" || name == "since_token" || name == "since_id") continue;
    if (!kept.empty()) kept += '&';
    kept += parameter;
  }
  return kept;
}

}  // namespace

bool isContestAddress(std::string_view text) { return schemeLength(text) != 0; }

FeedAddress feedAddressOf(std::string_view given) {
  FeedAddress address;
  const std::size_t scheme = schemeLength(given);
  std::string_view rest = given.substr(scheme);
  rest = rest.substr(0, rest.find('#'));
  const std::size_t authorityEnd = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, authorityEnd);
  const std::size_t at = authority.rfind('@');
  // The address for messages never holds what stands before '@'.
  address.shown = std::string(given.substr(0, scheme));
  address.shown += at == std::string_view::npos ? given.substr(scheme) : given.substr(scheme + at + 1);
  if (scheme == 0) {
    address.error = address.shown + ": not an http:// or https:// address";
    return address;
  }
  if (at != std::string_view::npos) {
    address.error = address.shown +
                    ": a user or password in the address is not taken: give the user with "
                    "--user and the password in STANDINGS_PASSWORD, or when asked";
    return address;
  }
  if (authority.empty()) {
    address.error = address.shown + ": no server named";
    return address;
  }
  const std::size_t queryStart = rest.find('?');
  std::string_view path = rest.substr(authority.size(), queryStart == std::string_view::npos
                                                            ? std::string_view::npos
                                                            : queryStart - authority.size());
  const std::string query = queryStart == std::string_view::npos
                                ? std::string()
                                : keptQuery(rest.substr(queryStart + 1));
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  address.feed = std::string(given.substr(0, scheme)) + std::string(authority) + std::string(path);
  if (!endsWith(path, kFeedPath)) address.feed += kFeedPath;
  if (!query.empty()) address.feed += "?" + query;
  return address;
}

std::string feedRequest(const std::string& feed, bool follow, const ResumePoint& after) {
  std::string request = feed;
  request += feed.find('?') == std::string::npos ? '?' : '&';
  request += follow ? "stream=true" : "stream=false";
  const std::string resume = resumeQuery(after);
  if (!resume.empty()) request += "&" + resume;
  return request;
}

std::string percentEncoded(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (unreserved(c)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}
