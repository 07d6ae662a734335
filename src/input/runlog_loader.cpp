#include "input/runlog_loader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "input/field_scanner.h"
#include "input/input_file.h"
#include "input/runlog_stream.h"
#include "support/block_marks.h"
#include "support/copy_bytes.h"

namespace {

constexpr char kQuote = '"';

// What the budget counts for each thing that grows with the file, the tables the standings
// derive from it included: a team, its record while the list grows, its places in the order,
// the index, the totals and the replay, and the full-screen view's ranks before and after a
// step and its move marks; a cell of the standings (three counts and a mark); a
// problem's first solve and its place among the acceptances; a run, its copy while the list
// grows, its entry in the runs by user and the scratch of grouping them.
constexpr uint64_t kTeamBytes = 2 * sizeof(Team) + 96;
constexpr uint64_t kCellBytes = 16;
constexpr uint64_t kProblemBytes = 32;
constexpr uint64_t kRunBytes = 2 * sizeof(Run) + 32;
constexpr uint64_t kLineCopies = 6;
constexpr uint64_t kCellColumns = 4;
constexpr uint64_t kLineExtra = 256;  // the fixed words of a line
// A name or verdict that a std::string holds in place costs nothing more.
constexpr size_t kInlineText = 15;

constexpr size_t kLineBufferSize = 10000;

// Runs read before their number is estimated (see reserveRuns).
constexpr size_t kSampleRuns = 1024;

// The file numbers problems from 1. The smallest int has no predecessor; it stays as it is,
// which lies outside every problem range just the same.
int32_t problemIndex(int32_t problemNumber) {
  return problemNumber == INT32_MIN ? INT32_MIN : problemNumber - 1;
}

// The index of the lowest bit set in `bits`, which is not 0.
inline size_t lowestBit(uint64_t bits) {
#if defined(__GNUC__)
  return static_cast<size_t>(__builtin_ctzll(bits));
#else
  // A de Bruijn sequence: multiplied by it, every single bit leaves a different pattern in
  // the top six bits.
  constexpr uint64_t kDeBruijn = 0x03f79d71b4cb0a89ULL;
  static const auto kIndex = [] {
    std::array<unsigned char, 64> index{};
    for (int bit = 0; bit < 64; ++bit) {
      index[(kDeBruijn << bit) >> 58] = static_cast<unsigned char>(bit);
    }
    return index;
  }();
  return kIndex[((bits & (~bits + 1)) * kDeBruijn) >> 58];
#endif
}

// The number of bits set. Without the processor's own instruction (a build for any x86-64),
// compilers call a library routine for std::bitset::count, a call for every block.
inline size_t bitCount(uint64_t bits) {
#if defined(__POPCNT__)
  return static_cast<size_t>(__builtin_popcountll(bits));
#else
  bits -= (bits >> 1) & 0x5555555555555555ULL;
  bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
  bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
  return static_cast<size_t>((bits * 0x0101010101010101ULL) >> 56);
#endif
}

// Appends the positions of the bits set in `bits` to `out` as `base` plus the index, lowest
// first, and returns how many there were. Eight are always written, and eight more whenever
// there are more than eight: a loop that stops at the last bit would end at a different count
// in nearly every block, a misprediction each time, where these branches nearly always go
// the same way. `out` needs room for 64 positions more than it is meant to keep.
inline size_t appendBitPositions(uint64_t bits, const char* base, const char** out) {
  const size_t count = bitCount(bits);
  for (size_t written = 0; written < count; written += 8) {
    for (size_t i = 0; i < 8; ++i) {
      out[written + i] = base + lowestBit(bits | (uint64_t{1} << 63));
      bits &= bits - 1;
    }
  }
  return count;
}

// toInteger, with the common case of one to nine plain digits (which cannot overflow) done
// in place.
inline int32_t quotedInteger(std::string_view text) {
  if (text.empty() || text.size() > 9) return toInteger(text);
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return toInteger(text);
    value = value * 10 + (c - '0');
  }
  return value;
}

// A contest's distinct verdicts, each once, and the index of each. A real contest has a
// handful, nearly all of a few letters: those are kept as words, compared a word at a time,
// before the table is searched; this lookup comes with every run.
class VerdictTable {
 public:
  VerdictTable(std::vector<Verdict>& verdicts, MemoryBudget& budget)
      : verdicts_(verdicts), budget_(budget) {}

  uint32_t indexOf(std::string_view text) {
    // Two letters, as nearly every verdict is: one look in a table by the two bytes.
    if (text.size() == 2) {
      const size_t key = size_t{static_cast<unsigned char>(text[0])} << 8 |
                         static_cast<unsigned char>(text[1]);
      if (twoLetters_.empty()) twoLetters_.assign(size_t{1} << 16, 0);
      uint32_t& slot = twoLetters_[key];
      if (slot == 0) slot = lookUp(text) + 1;
      return slot - 1;
    }
    return lookUp(text);
  }

 private:
  uint32_t lookUp(std::string_view text) {
    uint64_t word = 0;
    const bool short_ = text.size() <= sizeof word;
    if (short_) {
      copyBytes(reinterpret_cast<char*>(&word), text.data(), text.size());
      for (size_t i = 0; i < shortCount_; ++i) {
        if (shorts_[i].word == word && shorts_[i].length == text.size()) return shorts_[i].index;
      }
    }
    const auto found = indexes_.find(std::string(text));
    if (found != indexes_.end()) return found->second;
    // Each distinct text is held twice (the table and its index), and a damaged file can make
    // every run's verdict a new one.
    budget_.take(2 * (text.size() + 64), "verdicts");
    const auto index = static_cast<uint32_t>(verdicts_.size());
    verdicts_.push_back(Verdict{std::string(text), false, false});
    indexes_.emplace(std::string(text), index);
    if (short_ && shortCount_ < kShorts) shorts_[shortCount_++] = {word, text.size(), index};
    return index;
  }

  static constexpr size_t kShorts = 16;
  std::vector<uint32_t> twoLetters_;  // index + 1 by the two bytes; 0 not yet looked up
  struct Short {
    uint64_t word;  // the text's bytes, zeros after them
    size_t length;
    uint32_t index;
  };
  std::vector<Verdict>& verdicts_;
  MemoryBudget& budget_;
  std::unordered_map<std::string, uint32_t> indexes_;
  Short shorts_[kShorts] = {};
  size_t shortCount_ = 0;
};

// A block's own verdicts, for the runs read ahead in it: each text once, numbered in the
// order the block's runs first give it. The thread's lookup table by two letters lasts from
// block to block; an entry counts for the block it was made in only.
class BlockVerdicts {
 public:
  void start(std::vector<std::string>& texts) {
    texts_ = &texts;
    texts.clear();
    others_.clear();
    generation_ = (generation_ + 1) & kGenerations;
    if (generation_ == 0) {  // every generation used: the old entries must go
      std::fill(twoLetters_.begin(), twoLetters_.end(), 0);
      generation_ = 1;
    }
  }

  uint32_t indexOf(std::string_view text) {
    if (text.size() == 2) {
      const size_t key = size_t{static_cast<unsigned char>(text[0])} << 8 |
                         static_cast<unsigned char>(text[1]);
      if (twoLetters_.empty()) twoLetters_.assign(size_t{1} << 16, 0);
      uint32_t& slot = twoLetters_[key];
      if (slot >> 8 == generation_) return (slot & 0xff) - 1;
      const uint32_t index = lookUp(text);
      if (index < 0xff - 1) slot = generation_ << 8 | (index + 1);
      return index;
    }
    return lookUp(text);
  }

 private:
  static constexpr uint32_t kGenerations = 0xffffff;

  uint32_t lookUp(std::string_view text) {
    const auto found = others_.find(std::string(text));
    if (found != others_.end()) return found->second;
    const auto index = static_cast<uint32_t>(texts_->size());
    texts_->emplace_back(text);
    others_.emplace(std::string(text), index);
    return index;
  }

  std::vector<uint32_t> twoLetters_;  // generation << 8 | index + 1, by the two bytes
  uint32_t generation_ = 0;
  std::unordered_map<std::string, uint32_t> others_;
  std::vector<std::string>* texts_ = nullptr;
};

// Reads records by position: the moves of the field scanner, and a runs line taken apart at
// once where it stands whole in the window. The loader reads the whole file with one; the
// parse ahead reads each block's runs with another, over the block alone, with verdicts of
// the block's own and no budget (input/runlog_loader.h says how the two are joined).
template <class Verdicts>
class RecordReader {
 public:
  RecordReader(RunlogStream& stream, Verdicts& verdicts, const MemoryBudget* budget,
               char* lineBuffer, std::string& token)
      : stream_(stream), verdicts_(verdicts), budget_(budget), lineBuffer_(lineBuffer),
        token_(token) {}

  void skipLine() { ::skipLine(stream_, lineBuffer_, kLineBufferSize); }

  void skipQuotes(int count) {
    for (int i = 0; i < count; ++i) skipPast(stream_, kQuote);
  }

  std::string quotedText() { return readUntil(stream_, kQuote, budget_); }
  int32_t quotedNumber() { return toInteger(readUntil(stream_, kQuote, budget_)); }

  // Reads the first token of the next non-blank line; false at the section's closing tag or
  // when the stream gives out.
  // A token that stands whole in the window, white space after it, is taken in place as
  // readToken would take it, without the string: one comes with every record.
  bool nextRecord(std::string_view closingTag) {
    if (stream_.good()) {
      const char* data = stream_.data();
      const size_t size = stream_.available();
      size_t start = 0;
      while (start < size && isWhiteSpace(data[start])) ++start;
      size_t stop = start;
      while (stop < size && !isWhiteSpace(data[stop])) ++stop;
      if (start < stop && stop < size) {
        stream_.consume(stop);
        atClosingTag_ = std::string_view(data + start, stop - start) == closingTag;
        return !atClosingTag_;
      }
    }
    const bool read = readToken(stream_, token_, budget_);
    atClosingTag_ = read && std::string_view(token_) == closingTag;
    return read && !atClosingTag_;
  }
  // The last record search found its section's closing tag.
  bool atClosingTag() const { return atClosingTag_; }

  // The rest of a runs record, after its first token.
  void readRun(Run& run) {
    if (!readRunLine(run)) readRunMoves(run);
  }
  // The same in one scan of the window, where the rest of the line stands in it whole;
  // false, with nothing read, where not.
  bool readRunLine(Run& run);
  // The same move by move, across lines and windows.
  void readRunMoves(Run& run) {
    skipQuotes(3);
    run.time = quotedNumber();
    skipQuotes(1);
    run.verdict = verdicts_.indexOf(quotedText());
    skipQuotes(1);
    run.userId = quotedNumber();
    skipQuotes(1);
    run.problem = problemIndex(quotedNumber());
    // The sixth to eighth values are passed over.
    skipQuotes(7);
    run.testNumber = quotedNumber();
    skipLine();
  }

 private:
  RunlogStream& stream_;
  Verdicts& verdicts_;
  const MemoryBudget* budget_;
  char* lineBuffer_;
  std::string& token_;
  bool atClosingTag_ = false;
};

// The moves of a runs record, done at once on the window when the rest of the line stands in
// it whole: the line is scanned once for its line feed and once for its double quotes,
// instead of some twenty scanner calls and a string per number. Reading is most of the
// start-up time of a large contest, and nearly every record qualifies. One that does not (a
// record that runs over the window's end or into the next line, a line of 4096 characters
// or more, a stream no longer good) is left untouched for the scanner moves, which give the
// same result for the records that do.
template <class Verdicts>
bool RecordReader<Verdicts>::readRunLine(Run& run) {
  constexpr size_t kQuotes = 18;  // nine quoted values
  // A longer line is left to the scanner moves; this one bounds the search for its end.
  constexpr size_t kLongestLine = 4096;
  static_assert(kLongestLine < kLineBufferSize, "the rest of a line must fit skipLine's buffer");
  constexpr ptrdiff_t kBlock = 64;
  if (!stream_.good()) return false;
  const char* const begin = stream_.data();
  const char* const end = begin + stream_.available();
  const char* const searchEnd = begin + std::min(stream_.available(), kLongestLine);

  // The line's quotes and its end, 64 bytes at a time, in file order, in one pass over the
  // line rather than a search for its end and then one for its quotes. A line whose last block
  // would run past the window's end is left to the scanner moves.
  const char* quote[kQuotes + kBlock];
  size_t found = 0;
  const char* lineFeed = nullptr;
  for (const char* block = begin; lineFeed == nullptr; block += kBlock) {
    if (block >= searchEnd || end - block < kBlock) return false;
    uint64_t quotes = blockMarks(block, '"');
    if (const uint64_t feeds = blockMarks(block, '\n')) {
      const size_t at = lowestBit(feeds);
      lineFeed = block + at;
      quotes &= (uint64_t{1} << at) - 1;
    }
    if (found < kQuotes) found += appendBitPositions(quotes, block, quote + found);
  }
  if (found < kQuotes) return false;

  // Value k (from 1) stands between quotes 2k-1 and 2k, counted from 1.
  auto value = [&quote](int k) {
    const char* first = quote[2 * k - 2] + 1;
    return std::string_view(first, static_cast<size_t>(quote[2 * k - 1] - first));
  };
  run.time = quotedInteger(value(2));
  run.verdict = verdicts_.indexOf(value(3));
  run.userId = quotedInteger(value(4));
  run.problem = problemIndex(quotedInteger(value(5)));
  run.testNumber = quotedInteger(value(9));
  stream_.consume(static_cast<size_t>(lineFeed + 1 - begin));
  return true;
}

// The runs of one block, read ahead of the stream that delivers the block: a chain of
// records, each beginning where the one before ended, from the block's first line start on.
// Each is what the loader would read from the same place; the chain ends before a record the
// block does not hold whole, or the runs' closing tag.
struct RunsReadAhead {
  std::vector<Run> runs;         // their verdicts index `verdicts`
  std::vector<uint32_t> starts;  // where the search for each record began, from the block's start
  uint32_t end = 0;              // just past the last record
  std::vector<std::string> verdicts;
};

// What a thread keeps for reading runs ahead, from block to block.
struct ReadAheadWorker {
  BlockVerdicts verdicts;
  std::array<char, kLineBufferSize> lineBuffer{};
  std::string token;
};

void readRunsAhead(const RunlogStream::BlockText& text, ReadAheadWorker& worker,
                   RunsReadAhead& ahead) {
  ahead.runs.clear();
  ahead.starts.clear();
  ahead.end = 0;
  worker.verdicts.start(ahead.verdicts);
  const char* from = text.begin;
  if (!text.startsLine) {
    const void* lineFeed = std::memchr(from, '\n', static_cast<size_t>(text.end - from));
    if (lineFeed == nullptr) return;
    from = static_cast<const char*>(lineFeed) + 1;
  }
  RunlogStream stream(from, text.end);
  RecordReader<BlockVerdicts> reader(stream, worker.verdicts, nullptr, worker.lineBuffer.data(),
                                     worker.token);
  while (stream.good() && stream.available() != 0) {
    const char* const start = stream.data();
    if (!reader.nextRecord("</runs>")) break;
    // Read in place: a run put together aside and then copied in would be loaded whole
    // right after its fields were stored one by one, which the processor cannot forward.
    reader.readRun(ahead.runs.emplace_back());
    if (!stream.good() || stream.data() == nullptr) {
      ahead.runs.pop_back();
      break;
    }
    ahead.starts.push_back(static_cast<uint32_t>(start - text.begin));
    ahead.end = static_cast<uint32_t>(stream.data() - text.begin);
  }
}

// The user ids of the teams: whether a run names one.
class TeamIds {
 public:
  void build(const TeamList& teams) {
    if (teams.empty()) return;
    const auto [lowest, highest] = std::minmax_element(
        teams.begin(), teams.end(),
        [](const Team& a, const Team& b) { return a.userId < b.userId; });
    lowest_ = lowest->userId;
    const uint64_t span = static_cast<uint64_t>(int64_t{highest->userId} - lowest_) + 1;
    // A mark per id of the range while that is a few per team; else the ids sorted.
    if (span <= 8 * uint64_t{teams.size()} + 1024) {
      marks_.assign(span, 0);
      for (const Team& team : teams) marks_[static_cast<uint64_t>(int64_t{team.userId} - lowest_)] = 1;
      return;
    }
    for (const Team& team : teams) sorted_.push_back(team.userId);
    std::sort(sorted_.begin(), sorted_.end());
  }
  bool contains(int32_t userId) const {
    if (!marks_.empty()) {
      const uint32_t offset = static_cast<uint32_t>(userId) - static_cast<uint32_t>(lowest_);
      return offset < marks_.size() && marks_[offset] != 0;
    }
    return std::binary_search(sorted_.begin(), sorted_.end(), userId);
  }

 private:
  int32_t lowest_ = 0;
  std::vector<uint8_t> marks_;
  std::vector<int32_t> sorted_;
};

class Loader {
 public:
  Loader(RunlogStream& stream, MemoryBudget budget, RunsReadAheadMode readAhead)
      : stream_(stream),
        budget_(budget),
        verdictTable_(contest_.verdicts, budget_),
        reader_(stream, verdictTable_, &budget_, lineBuffer_.data(), token_) {
    if (readAhead == RunsReadAheadMode::kOn) {
      stream_.setBlockWork([this](const RunlogStream::BlockText& text, int worker) {
        readRunsAhead(text, workers_[worker], ahead_[text.slot]);
      });
      readingAhead_ = true;
    }
  }
  // The runs read ahead are kept here: nothing reads the stream after the loader, and the
  // thread still reading ahead stops before they go.
  ~Loader() {
    stream_.stopReading();
    stream_.setBlockWork(nullptr);
  }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  LoadedContest load();

 private:
  void skipLine() { reader_.skipLine(); }
  void skipQuotes(int count) { reader_.skipQuotes(count); }
  std::string quotedText() { return reader_.quotedText(); }
  int32_t quotedNumber() { return reader_.quotedNumber(); }
  bool nextRecord(std::string_view closingTag) { return reader_.nextRecord(closingTag); }

  // Notes the part of the file reading stopped in, if it did before the runs.
  void noteStop(const char* part) {
    if (stoppedIn_ == nullptr && !stream_.good()) {
      stoppedIn_ = part;
      stoppedAt_ = stream_.lineNumber();
    }
  }

  void loadUsers();
  void countCells();
  bool loadRuns();
  void takeRunsReadAhead(size_t bytesBefore);
  void reserveRuns(size_t bytesBefore, size_t bytesNow);
  template <class Line>
  void noteUncounted(const Run& run, Line line);
  std::vector<std::string> uncountedWarnings() const;

  Contest contest_;
  RunlogStream& stream_;
  MemoryBudget budget_;
  VerdictTable verdictTable_;
  std::array<char, kLineBufferSize> lineBuffer_{};  // scratch for discarded line rests
  std::string token_;
  RecordReader<VerdictTable> reader_;
  // The runs read ahead in each block, by the two threads.
  bool readingAhead_ = false;
  RunsReadAhead ahead_[RunlogStream::kBlocks];
  ReadAheadWorker workers_[2];
  std::vector<uint32_t> verdictIndexes_;  // a block's verdicts in the contest's; kNoIndex: not yet
  // The runs that name no team or no problem: how many, and the line of the first.
  TeamIds teamIds_;
  uint64_t runsWithoutTeam_ = 0;
  uint64_t firstWithoutTeam_ = 0;
  uint64_t runsWithoutProblem_ = 0;
  uint64_t firstWithoutProblem_ = 0;
  const char* stoppedIn_ = nullptr;
  uint64_t stoppedAt_ = 0;
};

constexpr uint32_t kNoIndex = UINT32_MAX;

LoadedContest Loader::load() {
  contest_.scoring = kRunlogScoring;
  skipLine();
  skipQuotes(3);
  contest_.contestDuration = quotedNumber();
  skipLine();
  skipPast(stream_, '>');
  contest_.contestName = readUntil(stream_, '<', &budget_);
  budget_.take(contest_.contestName.size(), "the contest name");
  skipLine();
  skipLine();
  noteStop("header");

  loadUsers();
  skipLine();
  skipLine();
  noteStop("teams list");
  teamIds_.build(contest_.teams);

  while (nextRecord("</problems>")) {
    skipLine();
    // Problem lines cost no memory until the cells are made, so a huge damaged file could
    // count past the int range; the count stops at its largest value instead.
    if (contest_.problemCount < INT32_MAX) ++contest_.problemCount;
  }
  skipLine();
  noteStop("problems list");
  while (nextRecord("</languages>")) skipLine();
  skipLine();
  skipLine();
  noteStop("languages list");

  countCells();
  LoadedContest loaded;
  loaded.report.complete = loadRuns();
  if (!loaded.report.complete) loaded.report.stopLine = stream_.lineNumber();
  if (stoppedIn_ != nullptr) {
    loaded.report.stoppedBeforeRuns = stoppedIn_;
    loaded.report.stopLine = stoppedAt_;
  }
  loaded.report.warnings = uncountedWarnings();
  loaded.contest = std::move(contest_);
  loaded.memoryTaken = budget_.taken();
  return loaded;
}

// The standings keep a cell for every team and problem, and a few things per problem: counted
// before the runs are read, as a damaged file of a few hundred kilobytes (a closing tag
// missing, its section running on) can ask for billions of them.
void Loader::countCells() {
  const uint64_t problems = static_cast<uint64_t>(contest_.problemCount);
  const uint64_t teams = contest_.teams.size();
  const uint64_t perTeam = problems * kCellBytes;
  if (teams != 0 && perTeam > budget_.left() / teams) budget_.take(budget_.left() + 1, "cells");
  budget_.take(teams * perTeam, "cells");
  if (teams != 0) budget_.take(problems * kProblemBytes, "problems");
  // The screen is drawn a line at a time, and its longest line (the header, a row, the
  // title) is held in a few copies on its way out: the line being written, the output's
  // block or the recorded frame, and a string's room to grow. A cell wider than its four
  // columns takes a thousand runs, which are counted as runs.
  size_t longestText = contest_.contestName.size();
  for (const Team& team : contest_.teams) longestText = std::max(longestText, team.name.size());
  budget_.take(kLineCopies * (problems * kCellColumns + longestText + kLineExtra), "the screen");
}

void Loader::loadUsers() {
  while (nextRecord("</users>")) {
    Team team;
    skipQuotes(1);
    team.userId = quotedNumber();
    skipQuotes(1);
    team.name = quotedText();
    skipLine();
    budget_.take(kTeamBytes + (team.name.size() > kInlineText ? team.name.size() : 0), "teams");
    contest_.teams.push_back(std::move(team));
  }
}

// True when the runs end at their closing tag, false when the input gave out before it.
bool Loader::loadRuns() {
  const size_t bytesBefore = stream_.bytesLeftEstimate();
  for (;;) {
    if (readingAhead_) takeRunsReadAhead(bytesBefore);
    if (!nextRecord("</runs>")) break;
    if (contest_.runs.size() == kSampleRuns) reserveRuns(bytesBefore, stream_.bytesLeftEstimate());
    budget_.take(kRunBytes, "runs");
    Run& run = contest_.runs.emplace_back();
    // A record's line is where its first token is.
    const char* const recordStart = stream_.data();
    if (reader_.readRunLine(run)) {
      noteUncounted(run, [&] { return stream_.lineNumberAt(recordStart); });
    } else {
      // Found before the record is read: the window it begins in may move on.
      const uint64_t line =
          recordStart != nullptr ? stream_.lineNumberAt(recordStart) : stream_.lineNumber();
      reader_.readRunMoves(run);
      noteUncounted(run, [line] { return line; });
    }
  }
  return reader_.atClosingTag();
}

// Where the reading stands at a record's start, if the block it stands in was read ahead
// from there, the runs read ahead are taken as they are, up to the end of their chain: from
// the same place the loader would read the same runs. They are taken only while the budget
// could not refuse anything they hold, so that a budget too small refuses the file at the
// same run with the same reason as a reading without the parse ahead.
void Loader::takeRunsReadAhead(size_t bytesBefore) {
  const int slot = stream_.windowSlot();
  if (slot < 0 || !stream_.good()) return;
  const RunsReadAhead& ahead = ahead_[slot];
  const auto at = static_cast<uint32_t>(stream_.data() - stream_.windowBegin());
  if (ahead.runs.empty() || at >= ahead.end) return;
  const auto found = std::lower_bound(ahead.starts.begin(), ahead.starts.end(), at);
  if (found == ahead.starts.end() || *found != at) return;
  const auto first = static_cast<size_t>(found - ahead.starts.begin());
  const size_t count = ahead.runs.size() - first;
  uint64_t verdictBytes = 0;
  for (const std::string& text : ahead.verdicts) verdictBytes += 2 * (text.size() + 64);
  const uint64_t window = static_cast<uint64_t>(stream_.available()) + at;
  if (count * kRunBytes + verdictBytes + window > budget_.left()) return;

  verdictIndexes_.assign(ahead.verdicts.size(), kNoIndex);
  const char* const base = stream_.windowBegin();
  const size_t bytesAt = stream_.bytesLeftEstimate();
  budget_.take(count * kRunBytes, "runs");
  for (size_t from = first; from < ahead.runs.size();) {
    // The runs are copied in whole stretches: up to the run at which the reading in order
    // sizes the list ahead, and the rest.
    size_t to = ahead.runs.size();
    const size_t had = contest_.runs.size();
    if (had < kSampleRuns) to = std::min(to, from + (kSampleRuns - had));
    if (had == kSampleRuns) reserveRuns(bytesBefore, bytesAt - (ahead.starts[from] - at));
    contest_.runs.insert(contest_.runs.end(), ahead.runs.begin() + static_cast<ptrdiff_t>(from),
                         ahead.runs.begin() + static_cast<ptrdiff_t>(to));
    Run* const runs = contest_.runs.data() + had;
    for (size_t i = 0; i < to - from; ++i) {
      Run& run = runs[i];
      uint32_t& verdict = verdictIndexes_[run.verdict];
      if (verdict == kNoIndex) verdict = verdictTable_.indexOf(ahead.verdicts[run.verdict]);
      run.verdict = verdict;
      noteUncounted(run, [&] {
        const char* token = base + ahead.starts[from + i];
        while (isWhiteSpace(*token)) ++token;
        return stream_.lineNumberAt(token);
      });
    }
    from = to;
  }
  stream_.consume(ahead.end - at);
}

template <class Line>
void Loader::noteUncounted(const Run& run, Line line) {
  // A record cut short by the end of the file names nothing: the warning that reading
  // stopped says what there is to say of it.
  if (!stream_.good() && !reader_.atClosingTag()) return;
  const bool noTeam = !teamIds_.contains(run.userId);
  const bool noProblem = run.problem < 0 || run.problem >= contest_.problemCount;
  if (!noTeam && !noProblem) return;
  // Counted only for the first of each kind.
  if (noTeam && runsWithoutTeam_++ == 0) firstWithoutTeam_ = line();
  if (noProblem && runsWithoutProblem_++ == 0) firstWithoutProblem_ = line();
}

std::vector<std::string> Loader::uncountedWarnings() const {
  std::string warning;
  auto add = [&warning](uint64_t count, const char* what, uint64_t firstLine) {
    if (count == 0) return;
    if (!warning.empty()) warning += "; ";
    warning += std::to_string(count) + (count == 1 ? " run names no " : " runs name no ") + what +
               " (first at line " + std::to_string(firstLine) + ")";
  };
  add(runsWithoutTeam_, "team", firstWithoutTeam_);
  add(runsWithoutProblem_, "problem", firstWithoutProblem_);
  if (warning.empty()) return {};
  return {warning};
}

// The runs are most of the memory, and a vector that doubles as it grows moves every run
// again and touches about twice the memory it ends with. The first runs tell how many
// characters a run takes, and the rest of the file then how many runs are likely to follow.
// An estimate too low only leaves the doubling to go on; one too high (a long tail that is
// no runs) only holds address space that is never touched.
void Loader::reserveRuns(size_t bytesBefore, size_t bytesNow) {
  if (bytesNow == 0 || bytesBefore <= bytesNow) return;
  const size_t bytesPerRun = (bytesBefore - bytesNow) / kSampleRuns;
  if (bytesPerRun == 0) return;
  // Never more than the budget could count: the estimate comes from the file's size.
  const size_t expected = static_cast<size_t>(
      std::min<uint64_t>(kSampleRuns + bytesNow / bytesPerRun, budget_.left() / kRunBytes));
  try {
    contest_.runs.reserve(expected + expected / 16);
  } catch (const std::exception&) {
    // Too much to hold in one piece: the runs grow as they come, as without an estimate.
  }
}

}  // namespace

LoadedContest loadRunlog(RunlogStream& stream, MemoryBudget budget, RunsReadAheadMode readAhead) {
  return Loader(stream, budget, readAhead).load();
}

LoadedContest loadRunlog(std::string_view head, ByteSource& rest, const std::string& name,
                         MemoryBudget budget) {
  RunlogStream stream(head, rest);
  LoadedContest loaded = loadRunlog(stream, budget);
  // A read that failed looked like the end of the file to the loader.
  if (stream.readError() != 0) {
    throw LoadError(LoadError::Kind::kCannotRead, name, std::strerror(stream.readError()));
  }
  const LoadReport& report = loaded.report;
  if (!report.stoppedBeforeRuns.empty()) {
    throw LoadError(LoadError::Kind::kNotAContest, name,
                    "not a run log: reading stopped at line " + std::to_string(report.stopLine) +
                        ", in the " + report.stoppedBeforeRuns);
  }
  return loaded;
}

LoadedContest loadRunlogFile(const std::string& path, MemoryBudget budget) {
  const std::unique_ptr<InputFile> file = InputFile::open(path);
  return loadRunlog(std::string_view(), file->source(), path, budget);
}
