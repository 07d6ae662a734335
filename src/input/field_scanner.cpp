#include "input/field_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

// Makes a character available; false, with nothing set, when the input has run out.
bool hasNext(RunlogStream& stream) { return stream.available() != 0 || stream.refill(); }

// Consumes characters up to and including the next `delimiter`, handing every stretch of
// characters before it to `keep`. Without a delimiter it consumes everything and the stream
// fails at its end; on a stream that is not good it consumes nothing and fails it.
template <typename Keep>
void consumeThrough(RunlogStream& stream, char delimiter, Keep keep) {
  while (true) {
    if (!stream.good()) {
      stream.setFail();
      return;
    }
    if (!hasNext(stream)) {
      stream.setEof();
      stream.setFail();
      return;
    }
    const char* data = stream.data();
    size_t size = stream.available();
    const void* hit = std::memchr(data, delimiter, size);
    size_t length =
        hit != nullptr ? static_cast<size_t>(static_cast<const char*>(hit) - data) : size;
    keep(data, length);
    if (hit != nullptr) {
      stream.consume(length + 1);
      return;
    }
    stream.consume(size);
  }
}

}  // namespace

void skipPast(RunlogStream& stream, char delimiter) {
  consumeThrough(stream, delimiter, [](const char*, size_t) {});
}

std::string readUntil(RunlogStream& stream, char delimiter, const MemoryBudget* budget) {
  std::string text;
  consumeThrough(stream, delimiter, [&text, budget](const char* data, size_t size) {
    if (budget != nullptr) budget->check(text.size() + size, "a text of the run log");
    text.append(data, size);
  });
  return text;
}

bool readToken(RunlogStream& stream, std::string& token, const MemoryBudget* budget) {
  token.clear();
  if (!stream.good()) {
    stream.setFail();
    return false;
  }
  while (hasNext(stream) && isWhiteSpace(*stream.data())) stream.consume(1);
  while (true) {
    if (!hasNext(stream)) {
      stream.setEof();
      break;
    }
    const char* data = stream.data();
    size_t size = stream.available();
    size_t length = 0;
    while (length < size && !isWhiteSpace(data[length])) ++length;
    if (budget != nullptr) budget->check(token.size() + length, "a word of the run log");
    token.append(data, length);
    stream.consume(length);
    if (length < size) break;  // stopped at white space, which stays unread
  }
  if (token.empty()) stream.setFail();
  return !stream.fail();
}

void skipLine(RunlogStream& stream, char* lineBuffer, size_t capacity) {
  if (!stream.good()) {
    lineBuffer[0] = '\0';
    stream.setFail();
    return;
  }
  const size_t storable = capacity - 1;
  size_t stored = 0;
  bool tookLineFeed = false;
  while (true) {
    if (!hasNext(stream)) {
      stream.setEof();
      break;
    }
    const char* data = stream.data();
    size_t size = stream.available();
    // The line feed may stand right after the last storable character.
    size_t searched = std::min(size, storable - stored + 1);
    if (const void* hit = std::memchr(data, '\n', searched)) {
      size_t length = static_cast<size_t>(static_cast<const char*>(hit) - data);
      std::memcpy(lineBuffer + stored, data, length);
      stored += length;
      stream.consume(length + 1);
      tookLineFeed = true;
      break;
    }
    size_t length = std::min(size, storable - stored);
    std::memcpy(lineBuffer + stored, data, length);
    stored += length;
    stream.consume(length);
    if (length < size) {
      // A character other than a line feed with no room left: it stays unread.
      stream.setFail();
      break;
    }
  }
  lineBuffer[stored] = '\0';
  if (stored == 0 && !tookLineFeed) stream.setFail();
}

int32_t toInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : int64_t{INT32_MAX};
  int64_t magnitude = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    // Saturate just past the limit so that long digit strings cannot overflow.
    if (magnitude <= limit) magnitude = magnitude * 10 + (text[i] - '0');
  }
  if (digits == 0 || magnitude > limit) return 0;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
