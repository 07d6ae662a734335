#include "input/runlog_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "input/field_scanner.h"

namespace {

constexpr char kQuote = '"';

// The file numbers problems from 1. The smallest int has no predecessor; it stays as it is,
// which lies outside every problem range just the same.
int32_t problemIndex(int32_t problemNumber) {
  return problemNumber == INT32_MIN ? INT32_MIN : problemNumber - 1;
}

// The word scan below reads eight bytes as one integer, the first byte lowest; elsewhere the
// loader goes the scanner's way alone.
const bool kLittleEndian = [] {
  const uint16_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}();

// The bytes of `word` equal to `c`, each marked by its top bit and nothing else set. Exact:
// no carry crosses a byte, so no byte is marked that does not match.
uint64_t bytesEqual(uint64_t word, char c) {
  constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
  const uint64_t x = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The position (0 to 7) of the lowest marked byte of a non-zero mark word: the bytes below
// it become 0xff, one 1 counted per byte by the multiplication into the top byte.
size_t lowestMarkedByte(uint64_t marks) {
  const uint64_t below = ((marks & (~marks + 1)) >> 7) - 1;
  return static_cast<size_t>(((below & 0x0101010101010101ULL) * 0x0101010101010101ULL) >> 56);
}

class Loader {
 public:
  explicit Loader(ContestState& state) : state_(state), stream_(state.runlogStream) {}

  void skipLine() { ::skipLine(stream_, state_.lineBuffer.data(), state_.lineBuffer.size()); }

  void skipQuotes(int count) {
    for (int i = 0; i < count; ++i) skipPast(stream_, kQuote);
  }

  std::string quotedText() { return readUntil(stream_, kQuote); }
  int32_t quotedNumber() { return toInteger(readUntil(stream_, kQuote)); }

  // Reads the first token of the next non-blank line; false at the section's closing tag or
  // when the stream gives out.
  bool nextRecord(const char* closingTag) {
    return readToken(stream_, token_) && token_ != closingTag;
  }

  void load();

 private:
  void loadUsers();
  void loadRuns();
  bool readRunLine(Run& run);

  ContestState& state_;
  RunlogStream& stream_;
  std::string token_;
};

void Loader::load() {
  state_.lastSubmitTeam = kNoneMarker;
  state_.lastSuccessTeam = kNoneMarker;
  state_.shownMinute = 0;
  state_.teamCount = 0;
  state_.problemCount = 0;

  skipLine();
  skipQuotes(3);
  state_.contestDuration = quotedNumber();
  skipLine();
  skipPast(stream_, '>');
  state_.contestName = readUntil(stream_, '<');
  skipLine();
  skipLine();

  loadUsers();
  skipLine();
  skipLine();

  while (nextRecord("</problems>")) {
    skipLine();
    // Problem lines cost no memory until the cells are made, so a huge damaged file could
    // count past the int range; the count stops at its largest value instead.
    if (state_.problemCount < INT32_MAX) ++state_.problemCount;
  }
  skipLine();
  while (nextRecord("</languages>")) skipLine();
  skipLine();
  skipLine();

  const size_t problems = static_cast<size_t>(state_.problemCount);
  for (Team& team : state_.teams) {
    team.acceptMinute.assign(problems, -1);
    team.rejectCount.assign(problems, 0);
    team.solved.assign(problems, 0);
    team.solvedCount = 0;
    team.penalty = 0;
  }

  loadRuns();
}

void Loader::loadUsers() {
  while (nextRecord("</users>")) {
    Team team;
    skipQuotes(1);
    team.userId = quotedNumber();
    skipQuotes(1);
    team.name = quotedText();
    skipLine();
    state_.teams.push_back(std::move(team));
    ++state_.teamCount;
  }
}

void Loader::loadRuns() {
  while (nextRecord("</runs>")) {
    Run& run = state_.runs.emplace_back();
    if (readRunLine(run)) continue;
    skipQuotes(3);
    run.time = quotedNumber();
    skipQuotes(1);
    run.verdict = quotedText();
    skipQuotes(1);
    run.userId = quotedNumber();
    skipQuotes(1);
    run.problem = problemIndex(quotedNumber());
    skipQuotes(3);
    run.seventhValue = quotedNumber();
    skipQuotes(3);
    run.testNumber = quotedNumber();
    skipLine();
  }
}

// The moves of a runs record, done at once on the window when the rest of the line stands in
// it whole: the line is scanned once for its double quotes and line feed instead of some
// twenty scanner calls and a string per number. Reading is most of the start-up time of a
// large contest, and nearly every record qualifies; one that does not (a record that runs
// over the window's end or into the next line, an over-long line, a stream no longer good)
// is left untouched for the scanner moves, which give the same result for the ones that do.
bool Loader::readRunLine(Run& run) {
  constexpr int kQuotes = 18;  // nine quoted values
  if (!stream_.good() || !kLittleEndian) return false;
  const char* const begin = stream_.data();
  const char* const end = begin + stream_.available();
  const char* quote[kQuotes];
  int found = 0;
  const char* p = begin;
  // Eight bytes at a time: the double quotes and line feeds among them, each marked by the
  // top bit of its byte; the marks are taken lowest first, which is file order.
  while (found < kQuotes && end - p >= 8) {
    uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    for (uint64_t marks = bytesEqual(word, '"') | bytesEqual(word, '\n'); marks != 0;
         marks &= marks - 1) {
      const char* hit = p + lowestMarkedByte(marks);
      if (*hit == '\n') return false;
      quote[found++] = hit;
      if (found == kQuotes) break;
    }
    p += 8;
  }
  for (; found < kQuotes; ++p) {
    if (p == end || *p == '\n') return false;
    if (*p == '"') quote[found++] = p;
  }

  // The rest of the line as skipLine takes it: a line feed at most 9999 characters on.
  const char* rest = quote[kQuotes - 1] + 1;
  const size_t searched = std::min(static_cast<size_t>(end - rest), kLineBufferSize);
  const auto* lineFeed = static_cast<const char*>(std::memchr(rest, '\n', searched));
  if (lineFeed == nullptr) return false;

  // Value k (from 1) stands between quotes 2k-1 and 2k, counted from 1.
  auto value = [&quote](int k) {
    const char* first = quote[2 * k - 2] + 1;
    return std::string_view(first, static_cast<size_t>(quote[2 * k - 1] - first));
  };
  run.time = toInteger(value(2));
  run.verdict.assign(value(3));
  run.userId = toInteger(value(4));
  run.problem = problemIndex(toInteger(value(5)));
  run.seventhValue = toInteger(value(7));
  run.testNumber = toInteger(value(9));
  const auto restLength = static_cast<size_t>(lineFeed - rest);
  std::memcpy(state_.lineBuffer.data(), rest, restLength);
  state_.lineBuffer[restLength] = '\0';
  stream_.consume(static_cast<size_t>(lineFeed + 1 - begin));
  return true;
}

}  // namespace

void loadRunlog(ContestState& state) { Loader(state).load(); }
