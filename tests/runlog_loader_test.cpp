#include "input/runlog_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "contest_builder.h"

namespace {

// The contest and the report of loading `text`, read `chunkSize` raw bytes at a time.
LoadedContest loadWithReport(std::string text, size_t chunkSize = 4096) {
  RunlogStream stream = RunlogStream::fromText(std::move(text), chunkSize);
  return loadRunlog(stream);
}

Contest loadText(std::string text, size_t chunkSize = 4096) {
  return loadWithReport(std::move(text), chunkSize).contest;
}

const std::string& verdictOf(const Contest& contest, size_t run) {
  return contest.verdicts[contest.runs[run].verdict].text;
}

const std::string kHead =
    "line one\n"
    "head \"a\" \"600\" tail\n"
    "head>Spring Cup<tail\n"
    "line four\n";

const std::string kMinimal = kHead +
                             "user \"1\" \"Team One\"\n"
                             "user \"2\" \"Team Two\"\n"
                             "</users>\n"
                             "line eight\n"
                             "problem\n"
                             "problem\n"
                             "</problems>\n"
                             "</languages>\n"
                             "line thirteen\n"
                             "run \"1\" \"75\" \"CE\" \"1\" \"2\" \"\" \"0\" \"\" \"3\"\n"
                             "run \"2\" \"130\" \"OK\" \"2\" \"1\" \"\" \"0\" \"\" \"0\"\n"
                             "</runs>\n";

// A file with the given users lines, then two problems and no languages, then the runs lines.
std::string contestWith(const std::string& users, const std::string& runs) {
  return kHead + users + "</users>\n<problems>\nA\nB\n</problems>\n</languages>\n<runs>\n" + runs;
}

std::vector<std::string> namesOf(const Contest& contest) {
  std::vector<std::string> names;
  for (const Team& team : contest.teams) names.emplace_back(team.name);
  return names;
}

void expectMinimalContest(const Contest& contest) {
  EXPECT_EQ(contest.contestDuration, 600);
  EXPECT_EQ(contest.contestName, "Spring Cup");
  ASSERT_EQ(contest.teams.size(), 2u);
  EXPECT_EQ(contest.teams[0].userId, 1);
  EXPECT_EQ(contest.teams[0].name, "Team One");
  EXPECT_EQ(contest.teams[1].userId, 2);
  EXPECT_EQ(contest.teams[1].name, "Team Two");
  EXPECT_EQ(contest.problemCount, 2);
  ASSERT_EQ(contest.runs.size(), 2u);
  const ::Run& first = contest.runs[0];
  EXPECT_EQ(first.time, 75);
  EXPECT_EQ(verdictOf(contest, 0), "CE");
  EXPECT_EQ(first.userId, 1);
  EXPECT_EQ(first.problem, 1);
  EXPECT_EQ(first.testNumber, 3);
  const ::Run& second = contest.runs[1];
  EXPECT_EQ(second.time, 130);
  EXPECT_EQ(verdictOf(contest, 1), "OK");
  EXPECT_EQ(second.userId, 2);
  EXPECT_EQ(second.problem, 0);
  EXPECT_EQ(second.testNumber, 0);
  EXPECT_EQ(contest.verdicts.size(), 2u) << "each text once";

  // As loaded, the board has nothing applied: every cell untouched, nothing to report.
  const Standings loaded = loadedStandings(contest);
  for (const Cell& cell : loaded.cells) {
    EXPECT_EQ(cell.acceptMinute, -1);
    EXPECT_EQ(cell.rejectCount, 0);
    EXPECT_EQ(cell.solved, 0);
  }
  EXPECT_EQ(loaded.cells.size(), 4u);
  for (const StandingsRow& row : loaded.rows) {
    EXPECT_EQ(row.solvedCount, 0);
    EXPECT_EQ(row.penalty, 0);
  }
  EXPECT_FALSE(loaded.lastSubmit.present);
  EXPECT_FALSE(loaded.lastSuccess.present);
  EXPECT_EQ(loaded.shownMinute, 0);
  EXPECT_EQ(loaded.cursor, 0);
}

TEST(LoadRunlog, MinimalFileLoadsAsDescribed) { expectMinimalContest(loadText(kMinimal)); }

TEST(LoadRunlog, CrLfLineEndsLoadTheSame) {
  std::string crlf = std::regex_replace(kMinimal, std::regex("\n"), "\r\n");
  for (size_t chunk : {1, 2, 4096}) expectMinimalContest(loadText(crlf, chunk));
}

TEST(LoadRunlog, ByteTwentySixEndsTheFile) {
  std::string text = kMinimal;
  text.insert(text.find("run \"2\""), 1, '\x1a');
  const Contest contest = loadText(text);
  EXPECT_EQ(contest.runs.size(), 1u);
}

TEST(LoadRunlog, AMissingFileGivesNoContest) {
  try {
    loadRunlogFile("no such directory/runlog.txt", MemoryBudget(uint64_t{1} << 30));
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& error) {
    EXPECT_EQ(error.kind(), LoadError::Kind::kCannotRead);
    EXPECT_EQ(error.path(), "no such directory/runlog.txt");
    EXPECT_EQ(error.exitStatus(), 2);
  }
}

TEST(LoadRunlog, BlankLinesAmongRecordsAreSkipped) {
  std::string text = kHead +
                     "\nuser \"1\" \"One\"\n\n\nuser \"2\" \"Two\"\n\n</users>\nline\n"
                     "\nA\n\nB\n\n</problems>\n\nlang\n\n</languages>\nline\n"
                     "\nrun \"1\" \"5\" \"OK\" \"1\" \"1\" \"\" \"0\" \"\" \"0\"\n\n"
                     "run \"2\" \"6\" \"OK\" \"2\" \"2\" \"\" \"0\" \"\" \"0\"\n\n</runs>\n";
  const Contest contest = loadText(text);
  EXPECT_EQ(contest.teams.size(), 2u);
  EXPECT_EQ(contest.problemCount, 2);
  EXPECT_EQ(contest.runs.size(), 2u);
}

TEST(LoadRunlog, BlankLineAfterUsersTagTakesThePlaceOfThePassedLine) {
  // The line "<problems>" now counts as a problem.
  std::string text = kHead + "user \"1\" \"One\"\n</users>\n\n<problems>\nA\n</problems>\n";
  EXPECT_EQ(loadText(text).problemCount, 2);
}

TEST(LoadRunlog, BlankLineAfterLanguagesTagMakesTheRunsTagARecord) {
  // "<runs count=...>" is read as a record: its one quoted value shifts every field.
  std::string text = kHead +
                     "user \"1\" \"One\"\n</users>\nl\nA\n</problems>\n</languages>\n\n"
                     "<runs count=\"2\">\n"
                     "run \"1\" \"5\" \"OK\" \"1\" \"1\" \"\" \"0\" \"\" \"0\"\n"
                     "run \"2\" \"6\" \"WA\" \"1\" \"1\" \"\" \"0\" \"\" \"4\"\n</runs>\n";
  const Contest contest = loadText(text);
  ASSERT_EQ(contest.runs.size(), 2u);
  EXPECT_EQ(contest.runs[0].time, 1);
  EXPECT_EQ(verdictOf(contest, 0), "5");
  EXPECT_EQ(verdictOf(contest, 1), "WA");
}

TEST(LoadRunlog, RunsWithoutClosingTagLoadToTheEnd) {
  const std::string run = "run \"1\" \"5\" \"OK\" \"1\" \"1\" \"\" \"0\" \"\" \"0\"";
  for (const std::string& tail : {run + "\n" + run + "\n", run + "\n" + run}) {
    EXPECT_EQ(loadText(contestWith("user \"1\" \"One\"\n", tail)).runs.size(), 2u);
  }
}

TEST(LoadRunlog, ClosingTagNeedsWhiteSpaceAfterIt) {
  std::string closed = kHead + "user \"1\" \"One\"\n</users> trailing text\nl\nA\n</problems>\n";
  EXPECT_EQ(loadText(closed).teams.size(), 1u);
  EXPECT_EQ(loadText(closed).problemCount, 1);

  // Glued text hides the tag: the users section runs on to the end of the file.
  std::string glued = kHead + "user \"1\" \"One\"\n</users>x\nl\nA\n</problems>\n";
  const Contest contest = loadText(glued);
  EXPECT_EQ(contest.problemCount, 0);
  EXPECT_EQ(contest.teams.size(), 2u);  // the glued line starts a record of its own
}

TEST(LoadRunlog, ExtraQuotedValuesArePassedOver) {
  const Contest contest = loadText(contestWith(
      "user \"1\" \"One\" \"extra\" \"more\"\n",
      "run \"1\" \"5\" \"WA\" \"1\" \"2\" \"x\" \"7\" \"y\" \"9\" \"10\" \"11\"\n</runs>\n"));
  EXPECT_EQ(namesOf(contest), std::vector<std::string>{"One"});
  ASSERT_EQ(contest.runs.size(), 1u);
  EXPECT_EQ(contest.runs[0].testNumber, 9);
}

TEST(LoadRunlog, MissingQuotesAreTakenFromTheFollowingLines) {
  // The first user has one value: its name is the first value of the next line, which is
  // lost as a record of its own; the third line is a record again.
  const Contest contest =
      loadText(contestWith("user \"1\"\nuser \"Stolen\" \"x\"\nuser \"3\" \"Three\"\n", ""));
  EXPECT_EQ(namesOf(contest), (std::vector<std::string>{"Stolen", "Three"}));
}

TEST(LoadRunlog, NamesAreStoredByteForByte) {
  const std::string name = " A <b> &amp; \xd0\x9a\t ";
  const Contest contest = loadText(contestWith("user \"1\" \"" + name + "\"\n", ""));
  EXPECT_EQ(namesOf(contest), std::vector<std::string>{name});
}

TEST(LoadRunlog, QuoteInsideTheFirstTokenIsNotCounted) {
  // The quote glued to the first word is part of the token: the fields shift by one value.
  const Contest contest = loadText(contestWith("user=\"1\" \"Name\" \"3\"\n", ""));
  ASSERT_EQ(contest.teams.size(), 1u);
  EXPECT_EQ(contest.teams[0].userId, 0);  // " \"" does not convert
  EXPECT_EQ(contest.teams[0].name, "3");
}

TEST(LoadRunlog, DuplicateUserIdsGiveTwoTeams) {
  const Contest contest = loadText(contestWith("user \"5\" \"A\"\nuser \"5\" \"B\"\n", ""));
  ASSERT_EQ(contest.teams.size(), 2u);
  EXPECT_EQ(contest.teams[0].userId, 5);
  EXPECT_EQ(contest.teams[1].userId, 5);
}

TEST(LoadRunlog, ThirdLineWithoutAngleTakesTheNameFurtherDown) {
  std::string text =
      "l1\nh \"a\" \"60\"\nno angle here\nx>Name\nacross<rest\nskipped\n"
      "user \"1\" \"One\"\n</users>\n";
  const Contest contest = loadText(text);
  EXPECT_EQ(contest.contestName, "Name\nacross");
  EXPECT_EQ(namesOf(contest), std::vector<std::string>{"One"});
}

TEST(LoadRunlog, ProblemNumbersAreStoredMinusOneWithoutCheck) {
  const Contest contest =
      loadText(contestWith("user \"1\" \"One\"\n",
                           "r \"1\" \"5\" \"OK\" \"1\" \"0\" \"\" \"0\" \"\" \"0\"\n"
                           "r \"2\" \"5\" \"OK\" \"1\" \"9\" \"\" \"0\" \"\" \"0\"\n"
                           "r \"3\" \"5\" \"OK\" \"1\" \"-2147483648\" \"\" \"0\" \"\" \"0\"\n"
                           "r \"4\" \"5\" \"OK\" \"1\" \"2147483647\" \"\" \"0\" \"\" \"0\"\n"));
  ASSERT_EQ(contest.runs.size(), 4u);
  EXPECT_EQ(contest.runs[0].problem, -1);
  EXPECT_EQ(contest.runs[1].problem, 8);
  EXPECT_LT(contest.runs[2].problem, 0);  // no predecessor in the int range: stays outside
  EXPECT_EQ(contest.runs[3].problem, 2147483646);
}

TEST(LoadRunlog, NumberFieldsConvertLikeToInteger) {
  const Contest contest = loadText(contestWith(
      "user \" 7\" \"One\"\n", "r \"1\" \" 120\" \"OK\" \"+7\" \"1\" \"\" \"0\" \"\" \"3s\"\n"));
  EXPECT_EQ(contest.teams[0].userId, 7);
  EXPECT_EQ(contest.runs[0].time, 120);
  EXPECT_EQ(contest.runs[0].userId, 7);
  EXPECT_EQ(contest.runs[0].testNumber, 3);
}

TEST(LoadRunlog, NoProblemsGivesEmptyCells) {
  const Contest contest = loadText(kHead + "user \"1\" \"One\"\n</users>\nl\n</problems>\n");
  EXPECT_EQ(contest.problemCount, 0);
  ASSERT_EQ(contest.teams.size(), 1u);
  EXPECT_TRUE(loadedStandings(contest).cells.empty());
}

TEST(LoadRunlog, OverlongPassedLineStopsTheLoadButItsRecordCounts) {
  std::string text =
      kHead + "user \"1\" \"One\"" + std::string(10000, 'x') + "\nuser \"2\" \"Two\"\n</users>\n";
  const Contest contest = loadText(text);
  EXPECT_EQ(namesOf(contest), std::vector<std::string>{"One"});
  EXPECT_EQ(contest.problemCount, 0);

  std::string fits = kHead + "user \"1\" \"One\"" + std::string(9999 - 15, 'x') +
                     "\nuser \"2\" \"Two\"\n</users>\n";
  EXPECT_EQ(loadText(fits).teams.size(), 2u);
}

TEST(LoadRunlog, RecordCutOffByTheEndIsStillAppended) {
  const Contest contest = loadText(contestWith("user \"1\" \"One\"\n", "run \"1\" \"75\" \"W"));
  ASSERT_EQ(contest.runs.size(), 1u);
  EXPECT_EQ(contest.runs[0].time, 75);
  EXPECT_EQ(verdictOf(contest, 0), "W");
  EXPECT_EQ(contest.runs[0].userId, 0);
}

TEST(LoadRunlog, MissingUsersTagLeavesNoProblemsOrRuns) {
  std::string text = kHead +
                     "user \"1\" \"One\"\n<problems>\nA\n</problems>\n</languages>\n"
                     "<runs>\nrun \"1\" \"5\" \"OK\" \"1\" \"1\" \"\" \"0\" \"\" \"0\"\n";
  const Contest contest = loadText(text);
  EXPECT_EQ(contest.problemCount, 0);
  EXPECT_TRUE(contest.runs.empty());
  EXPECT_GE(contest.teams.size(), 1u);
}

// Whole runs lines are read from the buffered characters in one scan when they stand there
// whole, and move by move otherwise; with 1-character chunks no line ever stands whole. Every
// chunking must give the same runs, line buffer and flags for lines of every shape, their
// quotes falling at every offset of the scan's 64-byte blocks.
TEST(LoadRunlog, EveryChunkingLoadsTheSameRuns) {
  std::string runs;
  for (int i = 0; i < 70; ++i) {
    // A first token and an id of growing length shift every later quote by one each time.
    runs += "<run id=\"" + std::string(static_cast<size_t>(i), '7') + "\" time=\"" +
            std::to_string(i * 37) + "\" result=\"" + (i % 3 == 0 ? "OK" : "WA") +
            "\" user=\"1\" problem=\"" + std::to_string(i % 3) +
            "\" language=\"2\" score=\"0\" memory=\"99\" test=\"" + std::to_string(i) + "\"/>\n";
  }
  const char* const shapes[] = {
      "run \" 1\" \" +120\" \"TL\" \"-1\" \"2x\" \"\" \"\t7\" \"\" \"2147483648\"\n",
      // Every value empty.
      "run \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"\n",
      "run \"1\" \"2147483647\" \"OK\" \"99999999999\" \"-2147483648\" \"\" \"0\" \"\" \"1\"\n",
      "run \"1\" \"60\" \"a verdict far longer than eleven bytes\" \"1\" \"1\" \"\" \"0\" \"\" "
      "\"4\"\n",
      "run \"1\" \"61\" \"WA\" \"1\" \"2\" \"\" \"0\" \"\" \"5\" \"extra\" \"values\"\n",
      // The last values on the next line.
      "run \"1\" \"62\" \"WA\" \"1\"\n\"2\" \"\" \"0\" \"\" \"6\" rest\n",
      // A quote in the first token.
      "run\"x\" \"1\" \"63\" \"RE\" \"1\" \"1\" \"\" \"0\" \"\" \"7\"\n",
      "\n\n  \t run \"1\" \"64\" \"W\rA\" \"1\" \"1\" \"\" \"0\" \"\" \"8\"\r\n",
  };
  for (const char* shape : shapes) runs += shape;
  // Numbers of every length around the eight digits read at once, and bytes next to the
  // digits: ':' and '/' either side of them, a byte whose carry would reach the next.
  const char* const numbers[] = {"0",
                                 "7",
                                 "42",
                                 "123",
                                 "9999",
                                 "12345",
                                 "000000",
                                 "1234567",
                                 "99999999",
                                 "00000001",
                                 "123456789",
                                 "2147483647",
                                 "2147483648",
                                 "12:4",
                                 "1/3",
                                 "9:",
                                 "/9",
                                 "12 ",
                                 " 12",
                                 "1\xff",
                                 "\xfa"
                                 "1",
                                 "1234567:",
                                 "12345678 ",
                                 "+1234567"};
  for (const char* number : numbers) {
    const std::string v = std::string("\"") + number + "\"";
    runs += "run \"1\" " + v + " \"WA\" " + v + " " + v + " \"\" " + v + " \"\" " + v + "\n";
  }
  // Rests of lines about the longest that is read in one scan, and the longest passed over.
  for (size_t rest : {4000, 4095, 4096, 4097, 9998, 9999}) {
    runs += "run \"1\" \"65\" \"OK\" \"1\" \"2\" \"\" \"0\" \"\" \"9\"" +
            std::string(rest - 1, 'r') + "\n";
  }
  runs += "run \"1\" \"66\" \"WA\" \"1\" \"2\" \"\" \"0\" \"\" \"10\"" + std::string(10000, 'r') +
          "\nrun \"1\" \"67\" \"OK\" \"1\" \"1\" \"\" \"0\" \"\" \"11\"\n";
  const std::string text = contestWith("user \"1\" \"One\"\n", runs);

  RunlogStream expectedStream = RunlogStream::fromText(text, 1);
  const Contest expected = loadRunlog(expectedStream).contest;
  ASSERT_GT(expected.runs.size(), 80u);
  for (size_t chunk :
       {size_t{7}, size_t{64}, size_t{100}, size_t{4096}, RunlogStream::kDefaultChunkSize}) {
    RunlogStream stream = RunlogStream::fromText(text, chunk);
    const Contest contest = loadRunlog(stream).contest;
    ASSERT_EQ(contest.runs.size(), expected.runs.size()) << "chunk " << chunk;
    for (size_t i = 0; i < contest.runs.size(); ++i) {
      const ::Run& got = contest.runs[i];
      const ::Run& want = expected.runs[i];
      EXPECT_TRUE(got.time == want.time && verdictOf(contest, i) == verdictOf(expected, i) &&
                  got.userId == want.userId && got.problem == want.problem &&
                  got.testNumber == want.testNumber)
          << "chunk " << chunk << ", run " << i;
    }
    EXPECT_EQ(contest.verdicts.size(), expected.verdicts.size()) << "chunk " << chunk;
    EXPECT_EQ(stream.eof(), expectedStream.eof()) << "chunk " << chunk;
    EXPECT_EQ(stream.fail(), expectedStream.fail()) << "chunk " << chunk;
  }
}

// A file large enough to be read ahead on a thread loads as the same text read in one
// piece: runs across every chunk boundary, CR LF pairs split by them, and a byte 26 far into
// the file that ends it; the report's line counts every line before it.
TEST(LoadRunlog, AFileReadAheadLoadsAsTheSameText) {
  std::string runs;
  for (int i = 0; runs.size() < 24 * RunlogStream::kDefaultChunkSize; ++i) {
    runs += "<run id=\"" + std::to_string(i) + "\" time=\"" + std::to_string(i % 18000) +
            "\" verdict=\"" + (i % 3 != 0 ? "OK" : "WA") + "\" user=\"" + std::to_string(i % 7) +
            "\" problem=\"2\" x=\"\" y=\"0\" z=\"\" test=\"" + std::to_string(i % 11) + "\"/>" +
            std::string(static_cast<size_t>(i % 5), ' ') + "\r\n";
  }
  const std::string whole = contestWith("user \"1\" \"One\"\n", runs + "</runs>\n");
  std::string cut = whole;
  cut[cut.size() * 3 / 4] = '\x1a';
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("standings-ahead-" + std::to_string(std::rand()));
  for (const std::string& text : {whole, cut}) {
    {
      std::ofstream out(file, std::ios::binary);
      out << text;
    }
    const LoadedContest loadedFile = loadRunlogFile(file.string(), MemoryBudget(uint64_t{1} << 32));
    const LoadReport& fileReport = loadedFile.report;
    const Contest& fromFile = loadedFile.contest;
    const LoadedContest loadedText = loadWithReport(text, text.size());
    const LoadReport& textReport = loadedText.report;
    const Contest& fromText = loadedText.contest;
    ASSERT_EQ(fromFile.runs.size(), fromText.runs.size());
    EXPECT_GT(fromFile.runs.size(), 50000u);
    for (size_t r = 0; r < fromFile.runs.size(); ++r) {
      ASSERT_TRUE(fromFile.runs[r].time == fromText.runs[r].time &&
                  verdictOf(fromFile, r) == verdictOf(fromText, r) &&
                  fromFile.runs[r].testNumber == fromText.runs[r].testNumber)
          << "run " << r;
    }
    EXPECT_EQ(fileReport.complete, textReport.complete);
    EXPECT_EQ(fileReport.stopLine, textReport.stopLine);
  }
  std::filesystem::remove(file);
}

// A budget too small by a byte refuses the file, before it has taken the memory; the
// smallest budget that loads it grows with what the file holds.
uint64_t smallestBudgetFor(const std::string& text) {
  uint64_t low = 0;          // refused
  uint64_t high = 1u << 30;  // loads
  while (high - low > 1) {
    const uint64_t middle = low + (high - low) / 2;
    RunlogStream stream = RunlogStream::fromText(text);
    try {
      loadRunlog(stream, MemoryBudget(middle));
      high = middle;
    } catch (const MemoryBudgetExceeded&) {
      low = middle;
    }
  }
  return high;
}

std::string usersText(int users, const std::string& name) {
  std::string text;
  for (int i = 0; i < users; ++i) text += "u \"" + std::to_string(i) + "\" \"" + name + "\"\n";
  return text;
}

std::string runsText(int runs, const std::string& verdict, bool numbered = false) {
  std::string text;
  for (int i = 0; i < runs; ++i) {
    text += "r \"1\" \"60\" \"" + verdict + (numbered ? std::to_string(i) : "") +
            "\" \"1\" \"1\" \"\" \"0\" \"\" \"1\"\n";
  }
  return text;
}

TEST(LoadRunlog, TheMemoryBudgetCountsWhatGrowsWithTheFile) {
  struct Case {
    const char* name;
    std::string text;
    const char* what;       // named in the refusal of half that budget
    uint64_t fewest, most;  // the smallest budget that loads it lies between these
  };
  std::string problems1000 = "</users>\nl\n";
  for (int i = 0; i < 1000; ++i) problems1000 += "p\n";
  std::string problems100000 = "</users>\nl\n";
  for (int i = 0; i < 100000; ++i) problems100000 += "p\n";
  // Longer than the stream's window, so that it is gathered as it is read.
  const std::string hugeWord(RunlogStream::kDefaultChunkSize * 2, 'w');
  const Case cases[] = {
      // The screen holds its longest line in six copies on its way out: here the title.
      {"a long contest name", "l\nh \"a\" \"600\"\nh>" + std::string(100000, 'n') + "<\nl\n",
       "the screen", 700000, 710000},
      // No team, so no cells: only the header line grows, four columns a problem.
      {"problems only", kHead + problems100000 + "</problems>\n", "the screen", 2400000,
       2500000},
      {"many teams", kHead + usersText(10000, "T"), "teams", 10000 * sizeof(Team), 10000 * 1000},
      {"long names", kHead + usersText(10, std::string(50000, 'x')), "a text", 800000, 820000},
      // 1000 teams and 1000 problem lines: a million cells of sixteen bytes.
      {"cells", kHead + usersText(1000, "T") + problems1000 + "</problems>\n", "cells", 16000000,
       17200000},
      {"runs", contestWith("u \"1\" \"T\"\n", runsText(10000, "WA")), "runs", 10000 * sizeof(::Run),
       10000 * 200},
      // The verdicts are a table that holds each text once, and its index once more.
      {"a long verdict", contestWith("u \"1\" \"T\"\n", runsText(100, std::string(10000, 'V'))),
       "verdicts", 20000, 40000},
      {"a new long verdict in every run",
       contestWith("u \"1\" \"T\"\n", runsText(100, std::string(10000, 'V'), true)), "verdicts",
       2000000, 2100000},
      {"a huge word where a record starts", kHead + hugeWord + "\n", "a word", hugeWord.size(),
       hugeWord.size() + 100},
  };
  for (const Case& c : cases) {
    const uint64_t smallest = smallestBudgetFor(c.text);
    EXPECT_GE(smallest, c.fewest) << c.name;
    EXPECT_LE(smallest, c.most) << c.name;
    RunlogStream half = RunlogStream::fromText(c.text);
    try {
      loadRunlog(half, MemoryBudget(smallest / 2));
      ADD_FAILURE() << c.name << ": half the budget loads it";
    } catch (const MemoryBudgetExceeded& error) {
      EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
    }
    // Just over: loads; just under: refused.
    RunlogStream fits = RunlogStream::fromText(c.text);
    EXPECT_NO_THROW(loadRunlog(fits, MemoryBudget(smallest))) << c.name;
    RunlogStream over = RunlogStream::fromText(c.text);
    EXPECT_THROW(loadRunlog(over, MemoryBudget(smallest - 1)), MemoryBudgetExceeded) << c.name;
  }
}

TEST(LoadRunlog, CellsAreRefusedBeforeTheyAreMade) {
  // 20000 teams and 20000 problem lines: 4 * 10^8 cells, 3.6 GB, from a file of a few
  // hundred kilobytes.
  std::string text = kHead;
  for (int i = 0; i < 20000; ++i) text += "u \"" + std::to_string(i) + "\" \"T\"\n";
  text += "</users>\nl\n";
  for (int i = 0; i < 20000; ++i) text += "p\n";
  RunlogStream stream = RunlogStream::fromText(text);
  EXPECT_THROW(loadRunlog(stream, MemoryBudget(uint64_t{1} << 30)), MemoryBudgetExceeded);
}

TEST(LoadRunlog, TheReportSaysWhereReadingStopped) {
  struct Case {
    const char* name;
    std::string text;
    bool complete;
    uint64_t line;
  };
  const std::string runs = runsText(3, "OK");
  const std::string header = contestWith("u \"1\" \"T\"\n", "");  // 12 lines
  const Case cases[] = {
      {"whole", kMinimal, true, 0},
      {"whole, CR LF", std::regex_replace(kMinimal, std::regex("\n"), "\r\n"), true, 0},
      {"no closing tag", header + runs, false, 16},
      {"no closing tag nor last line feed", header + runs.substr(0, runs.size() - 1), false, 15},
      {"cut in a record", header + runs.substr(0, runs.size() - 10), false, 15},
      {"cut before the users end", kHead + "u \"1\" \"T\"\n", false, 6},
      {"empty", "", false, 1},
      {"a long line passed over",
       header + runs + "r \"1\" \"60\" \"OK\" \"1\" \"1\" \"\" \"0\" \"\" \"1\"" +
           std::string(20000, 'x') + "\n" + runs + "</runs>\n",
       false, 16},
      {"after the closing tag anything", kMinimal + std::string(20000, 'x'), true, 0},
  };
  for (const Case& c : cases) {
    for (size_t chunk : {size_t{1}, size_t{7}, size_t{4096}}) {
      const LoadReport report = loadWithReport(c.text, chunk).report;
      EXPECT_EQ(report.complete, c.complete) << c.name << ", chunk " << chunk;
      EXPECT_EQ(report.stopLine, c.line) << c.name << ", chunk " << chunk;
    }
  }
}

}  // namespace
