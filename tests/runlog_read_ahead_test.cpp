// The runs read ahead on both threads (input/runlog_loader.h) give exactly what the loader
// reading in order gives: the same contest, report and stream flags, for whole, damaged and
// cut-short run logs, whatever the blocks the input is read in.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "input/runlog_loader.h"

namespace {

constexpr uint64_t kNoLimit = UINT64_MAX;

// Everything a load gives, as text, so that a difference shows where it is.
std::string describe(const LoadedContest& loaded, const RunlogStream& stream) {
  const Contest& c = loaded.contest;
  std::string text = "title " + c.contestName + "\nlength " + std::to_string(c.contestDuration) +
                     "\nproblems " + std::to_string(c.problemCount) + "\n";
  for (const Team& team : c.teams) text += "team " + std::to_string(team.userId) + " " + team.name + "\n";
  for (const Verdict& verdict : c.verdicts) text += "verdict " + verdict.text + "\n";
  for (const Run& run : c.runs) {
    text += "run " + std::to_string(run.time) + " " + std::to_string(run.verdict) + " " +
            std::to_string(run.userId) + " " + std::to_string(run.problem) + " " +
            std::to_string(run.testNumber) + "\n";
  }
  const LoadReport& r = loaded.report;
  text += std::string("complete ") + (r.complete ? "yes" : "no") + " stop " +
          std::to_string(r.stopLine) + " before runs '" + r.stoppedBeforeRuns + "'\n";
  for (const std::string& warning : r.warnings) text += "warning " + warning + "\n";
  text += std::string("stream eof ") + (stream.eof() ? "yes" : "no") + " fail " +
          (stream.fail() ? "yes" : "no") + "\n";
  return text;
}

// A load, or the reason the budget refused it.
std::string load(const std::string& text, size_t blockBytes, RunsReadAheadMode mode,
                 bool secondThread = true, uint64_t budget = kNoLimit) {
  RunlogStream stream = RunlogStream::fromText(text, blockBytes);
  stream.setSecondThread(secondThread);
  try {
    const LoadedContest loaded = loadRunlog(stream, MemoryBudget(budget), mode);
    return describe(loaded, stream);
  } catch (const MemoryBudgetExceeded& error) {
    return std::string("refused: ") + error.what();
  }
}

// The loader reading in order, the whole input in one block.
std::string inOrder(const std::string& text, uint64_t budget = kNoLimit) {
  return load(text, text.size() + 1, RunsReadAheadMode::kOff, false, budget);
}

const std::string kHead =
    "line one\n"
    "head \"a\" \"600\" tail\n"
    "head>Spring Cup<tail\n"
    "line four\n"
    "u \"1\" \"One\"\n"
    "u \"2\" \"Two\"\n"
    "u \"3\" \"Three\"\n"
    "</users>\n"
    "<problems>\n"
    "A\nB\nC\n"
    "</problems>\n"
    "</languages>\n"
    "<runs>\n";

std::string run(int id, int time, const std::string& verdict, int user, int problem) {
  return "<run id=\"" + std::to_string(id) + "\" time=\"" + std::to_string(time) +
         "\" result=\"" + verdict + "\" user=\"" + std::to_string(user) + "\" problem=\"" +
         std::to_string(problem) + "\" language=\"1\" score=\"0\" memory=\"9\" test=\"" +
         std::to_string(id % 7) + "\"/>\n";
}

std::string runs(int from, int count) {
  const char* const verdicts[] = {"OK", "WA", "TL", "CE", "RE", "OK", "ML"};
  std::string text;
  for (int i = from; i < from + count; ++i) {
    text += run(i, i * 13, verdicts[i % 7], 1 + i % 3, 1 + i % 3);
  }
  return text;
}

struct Case {
  const char* name;
  std::string text;
};

std::vector<Case> damagedLogs() {
  const std::string some = runs(1, 12);
  const std::string more = runs(13, 12);
  std::string bigLine = run(40, 50, "WA", 1, 1);
  bigLine.insert(bigLine.size() - 1, std::string(10050, 'x'));
  return {
      {"whole", kHead + some + "</runs>\n</contest>\n"},
      {"no closing tag", kHead + some + more},
      {"cut in a record", kHead + some + more.substr(0, more.size() / 2)},
      {"cut in the teams", kHead.substr(0, 60)},
      {"CR LF", std::regex_replace(kHead + some + "</runs>\n", std::regex("\n"), "\r\n")},
      {"lone CRs", kHead + some + "\r\r" + run(30, 5, "W\rA", 1, 1) + "\r" + more},
      {"a byte 26 ends it", kHead + some + std::string(1, '\x1a') + more},
      {"a byte 26 in a record", kHead + some.substr(0, some.size() - 30) + '\x1a' + more},
      // A value missing: the record takes its last quotes from the next line, and the next
      // records are misread until a line is whole again.
      {"a record across lines",
       kHead + some + "<run id=\"30\" time=\"5\" result=\"OK\" user=\"1\"/>\n" + more},
      {"quotes missing to the end", kHead + some + "<run id=\"30\" time=\"5\n" + more},
      {"blank lines and white space", kHead + "\n\n \t\v\f" + some + "\n\n\n  " + more},
      {"runs of no team or problem",
       kHead + some + run(30, 5, "OK", 9, 1) + run(31, 5, "WA", 1, 8) + more +
           run(32, 5, "OK", 7, 0)},
      {"a new verdict late", kHead + some + more + run(30, 60, "a verdict of many words", 1, 1) +
                                 run(31, 61, "PE", 2, 2) + some},
      {"a line too long to pass over", kHead + some + bigLine + more},
      {"the closing tag glued", kHead + some + "</runs>x\n" + more},
      {"the closing tag in a value",
       kHead + some + "<run id=\"1\" time=\"</runs> \" result=\"OK\"/>\n" + more},
      {"a token alone on its line", kHead + some + "<run\nid=\"1\" time=\"2\" result=\"OK\" "
                                                   "user=\"1\" problem=\"1\" a=\"\" b=\"\" "
                                                   "c=\"\" test=\"3\"\n" + more},
      {"no runs section", kHead.substr(0, kHead.find("</users>"))},
  };
}

// Every block size from one byte up to past the longest line: the blocks then end at every
// line end, and inside lines at every offset, the runs read ahead from each block's first
// line start.
TEST(RunsReadAhead, GiveWhatReadingInOrderGivesAtEveryBlockSize) {
  for (const Case& c : damagedLogs()) {
    const std::string expected = inOrder(c.text);
    for (size_t block = 1; block <= 260; ++block) {
      ASSERT_EQ(load(c.text, block, RunsReadAheadMode::kOn, false), expected)
          << c.name << ", blocks of " << block;
    }
    for (size_t block : {300, 1000, 4096, 20000}) {
      ASSERT_EQ(load(c.text, block, RunsReadAheadMode::kOn, false), expected)
          << c.name << ", blocks of " << block;
    }
  }
}

// A warning names the line of the first token of the first run of each kind, wherever the
// blocks end: in the record or before it, the record read at once or move by move (a line
// too long to take apart at once), after blank lines, with CR LF line ends.
TEST(RunsReadAhead, WarningsNameTheLinesOfTheRecords) {
  std::string longRest = run(31, 5, "WA", 1, 8);
  longRest.insert(longRest.size() - 1, std::string(5000, ' '));
  // Lines 16 to 20, then a blank line; the first run of no team on line 22, then a line of
  // white space; the first of no problem, long, on line 24; another of no team on line 25.
  const std::string text = kHead + runs(1, 5) + "\n" + run(30, 5, "OK", 9, 1) + " \t\n" + longRest +
                           run(32, 5, "OK", 7, 1) + runs(6, 5);
  const std::string warning = "warning 2 runs name no team (first at line 22); 1 run names no "
                              "problem (first at line 24)\n";
  for (const std::string& lines : {text, std::regex_replace(text, std::regex("\n"), "\r\n")}) {
    ASSERT_NE(inOrder(lines).find(warning), std::string::npos) << inOrder(lines);
    for (size_t block = 1; block <= 300; block += 7) {
      for (const RunsReadAheadMode mode : {RunsReadAheadMode::kOn, RunsReadAheadMode::kOff}) {
        EXPECT_NE(load(lines, block, mode, false).find(warning), std::string::npos)
            << "blocks of " << block;
      }
    }
  }
}

// The same with the second thread, which reads and parses blocks too: the order the blocks
// are worked on in changes nothing.
TEST(RunsReadAhead, TheSecondThreadChangesNothing) {
  for (const Case& c : damagedLogs()) {
    const std::string expected = inOrder(c.text);
    for (size_t block : {1, 7, 64, 100, 333, 4096}) {
      EXPECT_EQ(load(c.text, block, RunsReadAheadMode::kOn, true), expected)
          << c.name << ", blocks of " << block;
    }
  }
}

// The smallest budget that loads `text` read in order.
uint64_t smallestBudget(const std::string& text) {
  uint64_t low = 0, high = uint64_t{1} << 30;  // refused, loads
  while (high - low > 1) {
    const uint64_t middle = low + (high - low) / 2;
    (inOrder(text, middle).rfind("refused", 0) == 0 ? low : high) = middle;
  }
  return high;
}

// A budget refuses a log at the same run with the same reason, whether the runs were read
// ahead or not: where the runs run out of it, where a new verdict of a block's does, and
// where a text read move by move is too long for what is left.
TEST(RunsReadAhead, TheBudgetRefusesWhereReadingInOrderDoes) {
  const std::string longVerdict = run(400, 5, std::string(3000, 'V'), 1, 1);
  const std::string longText = "<run id=\"9\" time=\"" + std::string(5000, '7') + "\n";
  struct BudgetCase {
    const char* name;
    std::string text;
    uint64_t budget;
  };
  const std::string plain = kHead + runs(1, 400);
  const std::string verdictFirst = kHead + runs(1, 200) + longVerdict;
  const std::string verdictThen = verdictFirst + runs(201, 200);
  const std::string withText = kHead + runs(1, 200) + longText + runs(201, 50);
  const BudgetCase cases[] = {
      {"the runs", plain, smallestBudget(plain) - 1},
      {"half the runs", plain, smallestBudget(plain) / 2},
      // Refused at the verdict, with runs after it in the same block.
      {"a new verdict", verdictThen, smallestBudget(verdictFirst) - 1},
      {"a new verdict, a run before", verdictThen, smallestBudget(verdictFirst) - 3000},
      // Refused as the text is read: what it takes is given back, so that the runs after it
      // would fit.
      {"a long text", withText, smallestBudget(withText) - 1},
  };
  for (const BudgetCase& c : cases) {
    EXPECT_EQ(inOrder(c.text, c.budget).rfind("refused", 0), 0u) << c.name;
    // A text that stands whole in a block is taken apart at once, without counting it as it
    // grows, so at the edge of the budget the blocks decide which reason comes first: the
    // runs read ahead are held to reading in order in blocks of the same size.
    for (size_t block : {size_t{64}, size_t{1000}, size_t{4096}, size_t{20000},
                         RunlogStream::kDefaultChunkSize}) {
      EXPECT_EQ(load(c.text, block, RunsReadAheadMode::kOn, true, c.budget),
                load(c.text, block, RunsReadAheadMode::kOff, false, c.budget))
          << c.name << ", blocks of " << block;
    }
    const std::string loads = inOrder(c.text);
    for (size_t block : {size_t{4096}, size_t{20000}}) {
      EXPECT_EQ(load(c.text, block, RunsReadAheadMode::kOn, true, smallestBudget(c.text)), loads)
          << c.name << ", blocks of " << block;
    }
  }
}

// A log of many blocks, damaged here and there, read on both threads.
TEST(RunsReadAhead, ALargeDamagedLogLoadsAsReadInOrder) {
  std::string text = kHead;
  for (int i = 0; i < 400; ++i) {
    text += runs(i * 50, 50);
    switch (i % 9) {
      case 1:
        text += "<run id=\"1\" time=\"5\"\n";  // quotes missing
        break;
      case 4:
        text += run(7, 7, "Q" + std::to_string(i), 2, 2);  // a new verdict
        break;
      case 6:
        text += "\r\n\n  \n";
        break;
    }
  }
  for (const std::string& whole : {text, text + "</runs>\n", text.substr(0, text.size() - 77)}) {
    const std::string expected = inOrder(whole);
    for (size_t block : {size_t{4096}, size_t{50000}, RunlogStream::kDefaultChunkSize}) {
      EXPECT_EQ(load(whole, block, RunsReadAheadMode::kOn, true), expected) << "blocks of " << block;
    }
  }
}

}  // namespace
