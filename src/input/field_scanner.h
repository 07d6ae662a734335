// The five moves with which the run log is taken apart by position. None reports an error:
// the stream's failure flag is the only trace, and once the stream is not good every read
// returns at once with an empty result, so a damaged file only loads less.
#ifndef STANDINGS_INPUT_FIELD_SCANNER_H_
#define STANDINGS_INPUT_FIELD_SCANNER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "input/memory_budget.h"
#include "input/runlog_stream.h"

// The six characters that separate tokens: space, tab, line feed, vertical tab, form feed
// and carriage return. No byte above 127 is one.
inline bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Consumes characters up to and including the first `delimiter`, across line ends.
void skipPast(RunlogStream& stream, char delimiter);

// Returns the characters before the next `delimiter`, which is consumed; without one, the
// rest of the input, and the stream has failed. With a budget, a text that grows past what
// is left of it is refused (MemoryBudgetExceeded); keeping the text is the caller's to count.
std::string readUntil(RunlogStream& stream, char delimiter, const MemoryBudget* budget = nullptr);

// Skips white space, then reads up to the next white space, which stays unread. Returns
// true when the failure flag is clear afterwards. With a budget, as readUntil.
bool readToken(RunlogStream& stream, std::string& token, const MemoryBudget* budget = nullptr);

// Discards the rest of the line and its line feed, storing what it discards in `lineBuffer`
// with a zero byte after it. A line that does not fit (`capacity` or more characters before
// its line feed) fails the stream after `capacity` - 1 of them and leaves the next unread.
void skipLine(RunlogStream& stream, char* lineBuffer, size_t capacity);

// A decimal integer at the start of `text` after white space, with one optional sign;
// the first other character ends it. No digit, or a value outside 32 bits, gives 0.
int32_t toInteger(std::string_view text);

#endif  // STANDINGS_INPUT_FIELD_SCANNER_H_
