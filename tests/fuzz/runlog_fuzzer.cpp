// Feeds arbitrary bytes to everything that a damaged or hostile runlog.txt reaches: the
// loader, the standings engine as loaded and at the first, a middle and the last cursor, the screen
// on a plain output and on a terminal, the key decoder, the replay loop and the awards
// ceremony (frozen at a time the input's last bytes choose, steps, undo). The sanitizers
// catch memory and integer faults; the checks below catch states that should be impossible.
//
// The first byte picks the stream's chunk size, so small chunks cross buffer boundaries at
// every position, and whether bytes 1 stand for long runs of letters; the whole input,
// first byte included, is the run log.
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys.h"
#include "app/key_loop.h"
#include "app/reveal_cursor.h"
#include "app/run_cursor.h"
#include "console/key.h"
#include "console/key_decoder.h"
#include "console/posix/locale_charset.h"
#include "console/posix/screen.h"
#include "input/runlog_loader.h"
#include "standings/ranking.h"
#include "standings/reveal.h"
#include "standings/rules.h"
#include "standings/standings_engine.h"
#include "view/ceremony_lines.h"
#include "view/board_frame.h"
#include "view/board_marks.h"
#include "view/board_view.h"
#include "text/frame.h"
#include "view/key_help.h"
#include "view/standings_screen.h"
#include "text/utf8_columns.h"

namespace {

// Not assert(): the checks must hold in every build type. The abort is libFuzzer's sign of
// a finding; the line says which check failed.
void check(bool condition, int line = __builtin_LINE()) {
  if (condition) return;
  std::fprintf(stderr, "runlog_fuzzer.cpp:%d: check failed\n", line);
  std::abort();
}

// A file or pipe: no colours, no clearing, nothing masked. With `outOfBand` it takes colour
// changes, and hands the pending text over at every one, as the Windows console does; the
// screen is drawn by another path then, and must come out the same.
class MemorySink : public ScreenSink {
 public:
  explicit MemorySink(bool outOfBand) : outOfBand_(outOfBand) {}
  void write(std::string_view text) override { text_.append(text); }
  void setColour(Colour, std::string& pending) override { handOver(pending); }
  void clear(std::string& pending) override { handOver(pending); }
  bool showsColours() const override { return outOfBand_; }
  const std::string& text() const { return text_; }

 private:
  void handOver(std::string& pending) {
    if (!outOfBand_) return;
    write(pending);
    pending.clear();
  }

  bool outOfBand_;
  std::string text_;
};

// The locale's character set; LLVMFuzzerInitialize sets a UTF-8 locale first.
const LocaleCharset& localeCharset() {
  static const LocaleCharset charset;
  return charset;
}

// A UTF-8 terminal: the real sequences, printable rule and column measure, with the bytes
// kept in memory instead of written to a descriptor.
class TerminalSink : public PosixScreen {
 public:
  TerminalSink() : PosixScreen(-1, PosixScreenMode{true, &localeCharset()}) {}
  void write(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The whole text at once, as the program reads any run log shorter than its chunk size;
// without the large buffer of that size, which would cost more than a short run log.
size_t wholeText(const std::string& text) { return std::max<size_t>(text.size(), 1); }

// Bits 0 to 2 of the first byte.
size_t chunkSizeFor(uint8_t firstByte, const std::string& text) {
  static constexpr size_t kSizes[] = {0, 1, 2, 3, 5, 8, 64, 4093};
  size_t chunkSize = kSizes[firstByte & 7];
  return chunkSize == 0 ? wholeText(text) : chunkSize;
}

// With bit 3 of the first byte set, each of the first few bytes 1 stands for 4999 letters,
// so that short inputs reach the lines of 10000 characters at which a passed-over line
// stops the load (two of them and one more character make the longest line that passes).
std::string runlogText(const uint8_t* data, size_t size) {
  constexpr size_t kStretch = 4999;
  constexpr int kMaxStretches = 16;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (size == 0 || (data[0] & 8) == 0) return text;
  std::string stretched;
  int stretches = 0;
  for (char c : text) {
    if (c == '\x01' && stretches < kMaxStretches) {
      stretched.append(kStretch, 'a');
      ++stretches;
    } else {
      stretched.push_back(c);
    }
  }
  return stretched;
}

size_t countLines(std::string_view text) {
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// Everything the loader takes from the file; the chunking must not change any of it.
void checkSameLoad(const RunlogStream& streamA, const Contest& a, const RunlogStream& streamB,
                   const Contest& b) {
  check(streamA.eof() == streamB.eof());
  check(streamA.fail() == streamB.fail());
  check(a.contestName == b.contestName);
  check(a.contestDuration == b.contestDuration);
  check(a.problemCount == b.problemCount);
  check(a.teams.size() == b.teams.size());
  for (size_t i = 0; i < a.teams.size(); ++i) {
    check(a.teams[i].name == b.teams[i].name);
    check(a.teams[i].userId == b.teams[i].userId);
  }
  check(a.verdicts.size() == b.verdicts.size());
  for (size_t i = 0; i < a.verdicts.size(); ++i) check(a.verdicts[i].text == b.verdicts[i].text);
  check(a.runs.size() == b.runs.size());
  for (size_t i = 0; i < a.runs.size(); ++i) {
    const Run& x = a.runs[i];
    const Run& y = b.runs[i];
    check(x.time == y.time && x.verdict == y.verdict && x.userId == y.userId &&
          x.problem == y.problem && x.testNumber == y.testNumber);
    check(x.verdict < a.verdicts.size());
  }
}

// Every team's cells hang together, and its row holds the totals of its cells: the solved
// count, the penalty (clamped to the int range) and the last acceptance.
void checkCells(const Contest& contest, const Standings& standings, const Rules& rules) {
  const auto problems = static_cast<size_t>(contest.problemCount);
  check(standings.problemCount == contest.problemCount);
  check(standings.cells.size() == contest.teams.size() * problems);
  check(standings.rows.size() == contest.teams.size());
  for (const StandingsRow& row : standings.rows) {
    check(row.team < contest.teams.size());
    const Cell* cells = standings.cellsOf(row.team);
    int32_t solvedCount = 0;
    int64_t penalty = 0;
    int32_t lastAccept = -1;
    for (size_t p = 0; p < problems; ++p) {
      const Cell& cell = cells[p];
      check(cell.solved <= 1);
      check(cell.rejectCount >= 0);
      solvedCount += cell.solved;
      if (cell.solved == 0 && cell.acceptMinute == -1) check(cell.rejectCount == 0);
      if (cell.solved == 0 && cell.acceptMinute != -1) {
        check(cell.acceptMinute == 0 && cell.rejectCount > 0);
      }
      if (cell.solved == 1) {
        penalty += cell.acceptMinute + int64_t{rules.penaltyPerRejection} * cell.rejectCount;
        lastAccept = std::max(lastAccept, cell.acceptMinute);
      }
    }
    check(row.solvedCount == solvedCount);
    check(row.penalty == static_cast<int32_t>(std::clamp<int64_t>(penalty, INT32_MIN, INT32_MAX)));
    check(row.lastAccept == lastAccept);
  }
}

// The rows list every team once, in the order of the rules, each with its competition rank.
void checkRows(const Contest& contest, const Standings& standings, const Rules& rules) {
  std::vector<uint8_t> listed(contest.teams.size(), 0);
  const StandingsRow* above = nullptr;
  for (size_t i = 0; i < standings.rows.size(); ++i) {
    const StandingsRow& row = standings.rows[i];
    check(listed[row.team] == 0);
    listed[row.team] = 1;
    const TeamTotals totals{row.solvedCount, row.penalty, row.lastAccept};
    if (above == nullptr) {
      check(row.rank == 1);
    } else {
      const TeamTotals aboveTotals{above->solvedCount, above->penalty, above->lastAccept};
      check(!teamPrecedes(totals, contest.teams[row.team].name, aboveTotals,
                          contest.teams[above->team].name, rules));
      check(row.rank ==
            (sameRank(aboveTotals, totals, rules) ? above->rank : static_cast<int32_t>(i + 1)));
    }
    above = &row;
  }
}

// The summaries and first solves name applied runs that count, for teams of their id.
// `leadingRuns`: the standings apply the runs before their cursor (a replay); a ceremony's
// cursor counts its steps, and the runs it applied are no prefix of the file.
void checkReported(const Contest& contest, const Standings& standings, const Rules& rules,
                   bool leadingRuns = true) {
  check(standings.cursor >= 0 && static_cast<size_t>(standings.cursor) <= contest.runs.size());
  for (const CountedRun* counted : {&standings.lastSubmit, &standings.lastSuccess}) {
    if (!counted->present) continue;
    check(counted->run < static_cast<uint32_t>(standings.cursor));
    check(counted->team < contest.teams.size());
    const Run& run = contest.runs[counted->run];
    check(contest.teams[counted->team].userId == run.userId);
    check(rules.classOf(run) != VerdictClass::kNotCounted);
  }
  if (standings.lastSuccess.present) {
    check(rules.classOf(contest.runs[standings.lastSuccess.run]) == VerdictClass::kAcceptance);
    check(standings.lastSubmit.present && standings.lastSubmit.run >= standings.lastSuccess.run);
  }
  for (const FirstSolve& first : standings.firstSolves) {
    if (!first.present) continue;
    check(first.run < (leadingRuns ? static_cast<uint32_t>(standings.cursor)
                                   : static_cast<uint32_t>(contest.runs.size())));
    check(first.team < contest.teams.size());
    check(contest.teams[first.team].userId == contest.runs[first.run].userId);
    check(rules.classOf(contest.runs[first.run]) == VerdictClass::kAcceptance);
    check(contest.runs[first.run].time == first.time);
    check(standings.cellsOf(first.team)[contest.runs[first.run].problem].solved == 1);
  }
}

void checkStandings(const Contest& contest, const Standings& standings, const Rules& rules,
                    bool leadingRuns = true) {
  checkCells(contest, standings, rules);
  checkRows(contest, standings, rules);
  checkReported(contest, standings, rules, leadingRuns);
}

// The terminal gets no byte below 32 but the line feed and the screen's own escape
// sequences, and nothing but well-formed UTF-8 that it prints: a team name must not be able
// to move the cursor, change the colours or hide a character from the column count.
void checkTerminalText(std::string_view text, size_t teamCount) {
  static constexpr std::string_view kSequences[] = {"\x1b[91m", "\x1b[92m", "\x1b[93m",
                                                    "\x1b[94m", "\x1b[0m"};
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x1b) {
      size_t matched = 0;
      for (std::string_view sequence : kSequences) {
        if (text.substr(i, sequence.size()) == sequence) matched = sequence.size();
      }
      check(matched != 0);
      i += matched;
      continue;
    }
    check(c >= 32 || c == '\n');
    check(c != 127);
    const Charset::Glyph glyph = localeCharset().next(text.substr(i));
    check(glyph.columns != Charset::kUnprintable || c == '\n');
    i += glyph.bytes;
  }
  // Nine lines around the table, one per team: nothing from the file can break a line here.
  check(countLines(text) == 9 + teamCount);
}

// A name never takes more columns than it has bytes, on either measure, so the widths
// worked out from it stay small.
void checkNameColumns(const Contest& contest) {
  const Utf8Charset utf8;
  for (const Team& team : contest.teams) {
    check(shownColumns(utf8, team.name) <= team.name.size());
    check(shownColumns(localeCharset(), team.name) <= team.name.size());
  }
}

// A frame fits its window, and each line's columns are the ones its texts take.
void checkFitted(const std::vector<ScreenLine>& frame, Window window) {
  check(frame.size() <= window.rows);
  for (const ScreenLine& line : frame) {
    check(line.columns <= window.columns);
    size_t columns = 0;
    for (const Span& span : line.spans) columns += shownColumns(localeCharset(), span.text);
    check(columns == line.columns);
  }
}

// The full-screen view's frame for a window made from the file's size: it fits the window,
// whatever the names and the offset.
void checkFrame(const Contest& contest, const Standings& standings, size_t seed) {
  const Window window{1 + seed % 60, 1 + (seed * 7) % 230};
  const size_t nameColumns = alignedNameColumns(contest, localeCharset());
  check(nameColumns >= 22 && nameColumns <= 40);
  const size_t boardNames = boardNameColumns(contest, localeCharset());
  check(boardNames >= nameColumns);
  const RowRange rows = frameRows(window, contest.teams.size(), seed % 97);
  RecordedScreen recorded(localeCharset());
  ScreenStream out(recorded);
  drawStandings(contest, standings, out, ScreenLayout{rows.first, rows.count, nameColumns});
  const std::vector<ScreenLine> frame = cutToWindow(recorded.lines(), window, localeCharset());
  checkFitted(frame, window);

  // The board of the full-screen view, its problem columns scrolled, its marks and the key
  // help over it.
  BoardFrameRequest request;
  request.window = window;
  request.rowOffset = seed % 97;
  request.firstProblem = seed % 31;
  request.nameColumns = boardNames;
  // Moves from a board in the contest's order, every team level.
  BoardPositions before;
  for (uint32_t team = 0; team < contest.teams.size(); ++team) {
    before.place.push_back(team);
    before.rank.push_back(1);
  }
  const BoardMarks marks =
      markBoard(contest, before, standings, teamOfLastRun(contest, standings, standings.cursor));
  request.marks = &marks;
  request.clock = replayClock(standings.cursor, contest.runs.size());
  std::vector<ScreenLine> board = boardFrame(contest, standings, request, localeCharset());
  if (seed % 5 == 0) {
    overlayKeyHelp(board, window, localeCharset(), keyHelpLines(KeyHelp::kReplay));
  }
  checkFitted(board, window);
}

void drawEverywhere(const Contest& contest, const Standings& standings) {
  MemorySink plain(false);
  ScreenStream plainOut(plain);
  drawStandings(contest, standings, plainOut);
  check(countLines(plain.text()) >= 9 + contest.teams.size());

  MemorySink outOfBand(true);
  ScreenStream outOfBandOut(outOfBand);
  drawStandings(contest, standings, outOfBandOut);
  check(outOfBand.text() == plain.text());

  TerminalSink terminal;
  ScreenStream terminalOut(terminal);
  drawStandings(contest, standings, terminalOut);
  checkTerminalText(terminal.text(), contest.teams.size());
  checkNameColumns(contest);
}

// The bytes as keys typed on a terminal, a pause after every line feed and at the end.
std::deque<Key> decodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  std::deque<Key> keys;
  for (char c : bytes) {
    decoder.feed(static_cast<unsigned char>(c), keys);
    if (c == '\n') decoder.pause(keys);
  }
  decoder.pause(keys);
  check(!decoder.midSequence());
  for (const Key& key : keys) {
    // Only a character key has a character, and that one a Unicode scalar value.
    if (key.name == KeyName::kCharacter) {
      check(key.character <= 0x10FFFF && (key.character < 0xD800 || key.character > 0xDFFF));
    } else {
      check(key.character == 0);
    }
  }
  return keys;
}

// Enough steps to walk past both ends of a short contest, few enough to keep runs fast.
constexpr size_t kMaxReplayedKeys = 24;

// Keys from a pipe, whole screens into memory; or the full-screen view, which applies them
// all at once.
class FuzzConsole : public ConsoleIo {
 public:
  FuzzConsole(std::deque<Key> keys, bool fullScreen)
      : keys_(std::move(keys)), fullScreen_(fullScreen), sink_(false) {}
  bool fullScreen() const override { return fullScreen_; }
  bool interactive() const override { return fullScreen_; }
  ScreenSink& screen() override { return sink_; }
  const Charset& charset() const override { return localeCharset(); }
  Window window() const override { return Window{20, 60}; }
  void showFrame(const std::vector<ScreenLine>& frame, Window window) override {
    check(frame.size() <= window.rows);
  }
  ConsoleEvent nextEvent(int) override {
    if (keys_.empty()) return {ConsoleEvent::Kind::kEnd};
    const Key key = keys_.front();
    keys_.pop_front();
    return {ConsoleEvent::Kind::kKey, key};
  }
  bool failed() const override { return false; }
  void finish() override {}

 private:
  std::deque<Key> keys_;
  bool fullScreen_;
  MemorySink sink_;
};

// The replay goes on from the standings the engine made last, as the program's does from
// the board as loaded.
void replayKeys(const Contest& contest, StandingsEngine& engine, std::deque<Key> keys) {
  if (keys.size() > kMaxReplayedKeys) keys.resize(kMaxReplayedKeys);
  for (bool fullScreen : {false, true}) {
    FuzzConsole console(keys, fullScreen);
    RunCursor cursor(contest, engine);
    runKeyLoop(contest, cursor, console);
    checkStandings(contest, engine.standings(), engine.rules());
  }
}

// The ceremony's board as it stands: it hangs together as the standings do, and its two lines
// reach a terminal as harmless as the names in the table.
void checkReveal(const Contest& contest, Reveal& reveal, const Rules& rules) {
  const Standings& standings = reveal.standings();
  checkStandings(contest, standings, rules, false);
  check(reveal.finalFrom() <= standings.rows.size());
  check(reveal.focusRow() < std::max<size_t>(standings.rows.size(), 1));
  size_t pending = 0;
  for (const Cell& cell : standings.cells) {
    check(cell.pending >= 0 && (cell.pending == 0 || cell.solved == 0));
    check(cell.pending == 0 || cell.pending >= cell.rejectCount);
    pending += cell.pending != 0;
  }
  check(pending == reveal.stepCount() - reveal.step());
  const std::array<SummaryLine, 2> lines = ceremonyLines(contest, reveal, standings);
  ScreenLayout layout;
  layout.summaryLines = lines.data();
  TerminalSink terminal;
  ScreenStream terminalOut(terminal);
  drawStandings(contest, standings, terminalOut, layout);
  checkTerminalText(terminal.text(), contest.teams.size());
}

// A ceremony frozen at a time and with medals made from the input: each step and the end hang
// together; the steps taken back give the frozen board again, cell for cell and row for
// row; and keys drive it as they drive the replay.
void holdCeremony(const Contest& contest, const Rules& rules, const uint8_t* data, size_t size,
                  std::deque<Key> keys) {
  const uint32_t seed = size < 2 ? 0 : uint32_t{data[size - 1]} << 8 | data[size - 2];
  const int64_t length = std::max(contest.contestDuration, 0);
  const auto freeze = static_cast<int32_t>(seed % (length + 2) - 1);  // -1 to the length
  const Medals medals{static_cast<int32_t>(seed & 3), static_cast<int32_t>((seed >> 2) & 3),
                      static_cast<int32_t>((seed >> 4) & 3)};
  Reveal reveal(contest, rules, freeze, medals);
  checkReveal(contest, reveal, rules);
  const Standings frozen = reveal.standings();
  constexpr size_t kMaxSteps = 64;
  for (size_t i = 0; i < kMaxSteps && reveal.forward(); ++i) checkReveal(contest, reveal, rules);
  reveal.toStart();
  const Standings& again = reveal.standings();
  check(again.rows.size() == frozen.rows.size());
  for (size_t i = 0; i < again.rows.size(); ++i) {
    check(again.rows[i].team == frozen.rows[i].team && again.rows[i].rank == frozen.rows[i].rank);
  }
  for (size_t i = 0; i < again.cells.size(); ++i) {
    const Cell& a = again.cells[i];
    const Cell& b = frozen.cells[i];
    check(a.acceptMinute == b.acceptMinute && a.rejectCount == b.rejectCount &&
          a.solved == b.solved && a.pending == b.pending);
  }
  reveal.toEnd();
  check(reveal.atEnd() && reveal.step() == reveal.stepCount());
  checkReveal(contest, reveal, rules);

  reveal.toStart();
  if (keys.size() > kMaxReplayedKeys) keys.resize(kMaxReplayedKeys);
  for (bool fullScreen : {false, true}) {
    FuzzConsole console(keys, fullScreen);
    RevealCursor cursor(contest, reveal);
    runKeyLoop(contest, cursor, console);
    checkReveal(contest, reveal, rules);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The terminal sink measures names in the columns of this locale.
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = runlogText(data, size);
  size_t chunkSize = size == 0 ? wholeText(text) : chunkSizeFor(data[0], text);

  // A budget as the program has one, small enough that a contest the fuzzer can describe in
  // a few kilobytes (a closing tag missing, its section running on) hits it now and then.
  // A text that stands whole in the window is not counted as it grows, so near the limit
  // one chunking may be refused where another is not: only loads that both finish compare.
  // Read in the same chunks, with the runs read ahead and in order only, a load is the same
  // to the last byte, the reason of a refusal included.
  const MemoryBudget budget(uint64_t{64} << 20);
  RunlogStream stream = RunlogStream::fromText(text, chunkSize);
  RunlogStream inOrderStream = RunlogStream::fromText(text, chunkSize);
  inOrderStream.setSecondThread(false);
  RunlogStream referenceStream = RunlogStream::fromText(text, wholeText(text));
  LoadedContest loaded;
  LoadedContest inOrder;
  LoadedContest reference;
  std::string refused;
  std::string refusedInOrder;
  try {
    loaded = loadRunlog(stream, budget);
  } catch (const MemoryBudgetExceeded& error) {
    refused = error.what();
  }
  try {
    inOrder = loadRunlog(inOrderStream, budget, RunsReadAheadMode::kOff);
  } catch (const MemoryBudgetExceeded& error) {
    refusedInOrder = error.what();
  }
  check(refused == refusedInOrder);
  if (!refused.empty()) return 0;
  checkSameLoad(stream, loaded.contest, inOrderStream, inOrder.contest);
  check(loaded.report.warnings == inOrder.report.warnings);
  check(loaded.report.stoppedBeforeRuns == inOrder.report.stoppedBeforeRuns);
  check(loaded.report.complete == inOrder.report.complete);
  check(loaded.report.stopLine == inOrder.report.stopLine);
  try {
    reference = loadRunlog(referenceStream, budget);
  } catch (const MemoryBudgetExceeded&) {
    return 0;
  }
  check(loaded.report.complete == reference.report.complete);
  check(loaded.report.stopLine == reference.report.stopLine);
  check(loaded.report.warnings == reference.report.warnings);
  const Contest& contest = loaded.contest;
  checkSameLoad(stream, contest, referenceStream, reference.contest);

  StandingsEngine engine(contest, rulesFor(contest));
  const Rules& rules = engine.rules();
  // The first screen, before any step.
  const Standings& first = engine.loaded();
  checkStandings(contest, first, rules);
  drawEverywhere(contest, first);
  checkFrame(contest, first, size);

  const size_t runs = contest.runs.size();
  for (size_t cursor : {size_t{0}, runs / 2, runs}) {
    const Standings& standings = engine.at(static_cast<int32_t>(cursor));
    checkStandings(contest, standings, rules);
    drawEverywhere(contest, standings);
  }

  const std::deque<Key> keys =
      decodeKeys(std::string_view(reinterpret_cast<const char*>(data), size));
  replayKeys(contest, engine, keys);
  holdCeremony(contest, rules, data, size, keys);
  return 0;
}
