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

std::string csvOf(const ContestAt& at) {
  std::ostringstream out;
  writeCsv(at.contest, *at.standings, out);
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

TEST(CsvExport, EmptyContest) {
  const ContestAt at(makeContest({}, 0, {}));
  EXPECT_EQ(csvOf(at), "rank,team,solved,penalty\r\n");
}

}  // namespace
