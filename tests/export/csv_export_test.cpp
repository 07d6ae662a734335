#include "export/csv_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "export_contest.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

// RFC 4180 as a spreadsheet reads it: fields apart by commas, records by CR LF, a quoted
// field taking commas, line breaks and doubled quotes as they are. Fails the test on
// anything else.
Records readCsv(std::string_view text) {
  Records records;
  std::vector<std::string> record;
  std::string field;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) {
          ADD_FAILURE() << "a quoted field does not end";
          return records;
        }
        if (text[i] != '"') {
          field.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          field.push_back('"');
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    while (i < text.size() && text[i] != ',' && text[i] != '\r') {
      if (text[i] == '"' || text[i] == '\n') ADD_FAILURE() << "stray quote or line feed at " << i;
      field.push_back(text[i++]);
    }
    record.push_back(field);
    field.clear();
    if (i < text.size() && text[i] == ',') {
      ++i;
      continue;
    }
    if (text.substr(i, 2) != "\r\n") {
      ADD_FAILURE() << "a record that does not end in CR LF at " << i;
      return records;
    }
    i += 2;
    records.push_back(record);
    record.clear();
  }
  return records;
}

std::string csvOf(const ContestAt& at, const BoardFacts& facts = BoardFacts()) {
  std::ostringstream out;
  writeCsv(at.contest, *at.standings, out, CsvTexts(), facts);
  return out.str();
}

TEST(CsvExport, HeaderRowsAndCells) {
  const ContestAt at(makeContest({"Alpha", "Beta", "Gamma"}, 3,
                                 {{60, 1, 0, "OK"},
                                  {100, 2, 1, "WA"},
                                  {200, 2, 1, "WA"},
                                  {300, 2, 1, "OK"},
                                  {400, 3, 2, "WA"}}));
  EXPECT_EQ(csvOf(at),
            "rank,team,solved,penalty,A,B,C\r\n"
            "1,Alpha,1,1,+,,\r\n"
            "2,Beta,1,45,,+2,\r\n"
            "3,Gamma,0,0,,,-1\r\n");
}

// A frozen feed: pending cells as "?N", the organisations and countries after the team, and
// with the board's facts each team's possible ranks (the board has pending cells) and its
// awards, a group's name guarded as any text is.
TEST(CsvExport, AFrozenFeedWithOrganisationsRanksAndAwards) {
  Contest contest = frozenFeed();
  contest.groups = {{"g", "=Nordic", false}};
  contest.teamGroups = {{}, {0}, {}};
  const ContestAt at(std::move(contest));
  EXPECT_EQ(csvOf(at),
            "rank,team,organization,country,solved,penalty,A,B\r\n"
            "1,Alpha,KTH,SWE,1,10,+,\r\n"
            "2,Beta,ITMO,,0,0,?2,\r\n"
            "2,Gamma,,,0,0,,?2\r\n");
  BoardFacts facts;
  facts.possibleRanks = {{1, 2}, {1, 3}, {2, 3}};
  facts.awards = std::vector<Award>{{AwardKind::kFirstToSolve, 0, 0},
                                    {AwardKind::kGroupWinner, 1, -1, 0},
                                    {AwardKind::kGold, 0},
                                    {AwardKind::kSilver, 2}};
  EXPECT_EQ(csvOf(at, facts),
            "rank,team,organization,country,solved,penalty,A,B,bestRank,worstRank,awards\r\n"
            "1,Alpha,KTH,SWE,1,10,+,,1,2,First to solve A; Gold medal\r\n"
            "2,Beta,ITMO,,0,0,?2,,1,3,'=Nordic champion\r\n"
            "2,Gamma,,,0,0,,?2,2,3,Silver medal\r\n");
}

// A run log's board has nothing pending: no possible ranks, and with the awards given an
// empty field for a team without.
TEST(CsvExport, ARunLogsAwardsWithoutPossibleRanks) {
  const ContestAt at(makeContest({"Alpha", "Beta"}, 1, {{60, 1, 0, "OK"}}));
  BoardFacts facts;
  facts.possibleRanks = {{1, 1}, {2, 2}};
  facts.awards = std::vector<Award>{{AwardKind::kWinner, 0}};
  EXPECT_EQ(csvOf(at, facts),
            "rank,team,solved,penalty,A,awards\r\n"
            "1,Alpha,1,1,+,Winner\r\n"
            "2,Beta,0,0,,\r\n");
}

TEST(CsvExport, FieldsQuotedWhereNeeded) {
  struct Case {
    std::string text;
    std::string field;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {" spaced ", " spaced "},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"lf\nonly", "\"lf\nonly\""},
      {"cr\ronly", "\"cr\ronly\""},
      {"Команда", "Команда"},
      {"bad\xff", "bad\xEF\xBF\xBD"},
      {"bad,\xc3", "\"bad,\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    std::string out;
    appendCsvField(out, c.text);
    EXPECT_EQ(out, c.field) << c.text;
  }
}

TEST(CsvExport, AwkwardNamesSurviveARoundTrip) {
  const std::vector<std::string> names = {"Commas, Inc.",
                                          "The \"Quoted\" Ones",
                                          "Two\r\nLines",
                                          "Line\nFeed",
                                          "東京大学, Ω",
                                          "\"",
                                          ",",
                                          ""};
  std::vector<TestRun> runs;
  for (int32_t i = 0; i < static_cast<int32_t>(names.size()); ++i) {
    runs.push_back({60 * (i + 1), i + 1, 0, "OK"});
  }
  const ContestAt at(makeContest(names, 1, runs));
  const Records records = readCsv(csvOf(at));
  ASSERT_EQ(records.size(), names.size() + 1);
  EXPECT_EQ(records[0], (std::vector<std::string>{"rank", "team", "solved", "penalty", "A"}));
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(records[i + 1].size(), 5u);
    EXPECT_EQ(records[i + 1][0], std::to_string(i + 1));
    EXPECT_EQ(records[i + 1][1], names[i]);
    EXPECT_EQ(records[i + 1][4], "+");
  }
}

TEST(CsvExport, ProblemLabelsOfAFeedAreQuotedToo) {
  Contest contest = makeContest({"A team"}, 2, {});
  contest.problemLabels = {"apple", "b,c"};
  const ContestAt at(std::move(contest));
  EXPECT_EQ(csvOf(at), "rank,team,solved,penalty,apple,\"b,c\"\r\n1,A team,0,0,,\r\n");
}

// A text field that a spreadsheet would run as a formula gets a "'" in front (then quoted
// as any field would be); --csv-raw writes it as it is. Only the first character counts.
TEST(CsvExport, FormulasAreGuardedUnlessRaw) {
  struct Case {
    std::string text;
    std::string guarded;
    std::string raw;
  };
  const Case cases[] = {
      {"=1+2", "'=1+2", "=1+2"},
      {"+7", "'+7", "+7"},
      {"-Team", "'-Team", "-Team"},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)", "@SUM(A1:A9)"},
      {"\tTab", "'\tTab", "\tTab"},
      {"\rCR", "\"'\rCR\"", "\"\rCR\""},
      {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"",
       "\"=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
      {"Team=1", "Team=1", "Team=1"},
      {" =1", " =1", " =1"},
      {"'=1", "'=1", "'=1"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string guarded;
    appendCsvField(guarded, c.text);
    EXPECT_EQ(guarded, c.guarded) << c.text;
    std::string raw;
    CsvTexts texts;
    texts.guardFormulas = false;
    appendCsvField(raw, c.text, texts);
    EXPECT_EQ(raw, c.raw) << c.text;
  }
}

// Names and labels are guarded; the cells, where "-1" is a count, never are.
TEST(CsvExport, CellsAreNeverGuarded) {
  Contest contest = makeContest({"=cmd|' /C calc'!A0", "-2"}, 1, {{60, 2, 0, "WA"}});
  contest.problemLabels = {"+A"};
  const ContestAt at(std::move(contest));
  EXPECT_EQ(csvOf(at),
            "rank,team,solved,penalty,'+A\r\n"
            "1,'-2,0,0,-1\r\n"
            "1,'=cmd|' /C calc'!A0,0,0,\r\n");
}

// To a terminal the texts are masked as the table masks them: a name holding ESC ] 2 ; would
// retitle the window, U+202E turn the rest of the row around, U+009B start a sequence.
TEST(CsvExport, MaskedForATerminal) {
  struct Case {
    std::string text;
    std::string field;
  };
  const Case cases[] = {
      {"Alpha\x1b]2;PWNED\x07", "Alpha?]2;PWNED?"},
      {std::string("N\0L", 3), "N?L"},
      {"a\xe2\x80\xae"
       "b",
       "a???b"},
      {"c\xc2\x9b"
       "d",
       "c??d"},
      {"Ω東", "Ω東"},
      {"\x1b=x", "?=x"},
      {"=x\x1b", "'=x?"},
      {"bad\xff,", "\"bad?,\""},
  };
  CsvTexts texts;
  texts.masked = true;
  for (const Case& c : cases) {
    std::string field;
    appendCsvField(field, c.text, texts);
    EXPECT_EQ(field, c.field) << c.text;
  }
}

TEST(CsvExport, EmptyContest) {
  const ContestAt at(makeContest({}, 0, {}));
  EXPECT_EQ(csvOf(at), "rank,team,solved,penalty\r\n");
}

}  // namespace
