/*
 * Tests writeTable's plain-text table. It has a title line, a blank line, a heading and one row
 * per team. The exact outputs pin the cell forms: "+" or "+N" for solved, "-N" for rejected only,
 * "." for untried and "?N" for pending. They also pin the totals, the width of each column and the
 * masking of control and bidirectional characters. Alignment is measured with test_text.h's own
 * display-column count, so wide CJK text is checked for lining up by screen width, not by bytes.
 */
#include "export/table_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "export_contest.h"
#include "test_text.h"

namespace {

std::string tableOf(const ContestAt& at) {
  std::ostringstream out;
  // Writes the standings that the ContestAt holds for its contest.
  writeTable(at.contest, *at.standings, out);
  return out.str();
}

TEST(TableExport, NamesOfEveryScriptLineUpByDisplayColumns) {
  // The names mix Latin, Cyrillic, CJK and accented letters, and one name runs past forty columns.
  const std::vector<std::string> names = {
      "MSU Bears", "Команда Альфа", "東京大学 Ω", "Équipe Lyon",
      "Jagiellonian Dragons of Kraków and a name that runs on past forty columns"};
  const ContestAt at(makeContest(names, 3,
                                 {{60, 1, 0, "OK"},
                                  {120, 2, 1, "WA"},
                                  {180, 2, 1, "WA"},
                                  {240, 2, 1, "OK"},
                                  {300, 3, 2, "WA"},
                                  {360, 5, 0, "OK"}}));
  const std::vector<std::string> lines = splitLines(tableOf(at));
  // The table has a title, a blank line, the heading and one line per team.
  ASSERT_EQ(lines.size(), 3 + names.size());
  EXPECT_EQ(lines[1], "");
  // The heading and every row end at the same column: the last column is right-aligned.
  const size_t width = displayColumns(lines[2]);
  for (size_t i = 3; i < 3 + names.size(); ++i) {
    EXPECT_EQ(displayColumns(lines[i]), width) << lines[i];
    // No row ends in padding.
    EXPECT_EQ(lines[i].back() != ' ', true);
  }
  // Every name whole, and the problem columns start where the heading's do.
  for (const std::string& name : names) {
    bool found = false;
    for (size_t i = 3; i < lines.size(); ++i)
      found = found || lines[i].find(name) != std::string::npos;
    EXPECT_TRUE(found) << name;
  }
  // The heading is ASCII, so this byte offset is also its display column; each row's prefix before
  // the name is measured in display columns to match.
  const size_t teamColumn = lines[2].find("Team");
  for (size_t i = 3; i < 3 + names.size(); ++i) {
    const std::string& row = lines[i];
    bool matched = false;
    for (const std::string& name : names) {
      const size_t at = row.find(name);
      if (at == std::string::npos) continue;
      matched = true;
      EXPECT_EQ(displayColumns(row.substr(0, at)), teamColumn) << row;
    }
    EXPECT_TRUE(matched);
  }
}

TEST(TableExport, HeaderCellsAndTotals) {
  const ContestAt at(makeContest({"Alpha", "Beta", "Gamma"}, 4,
                                 {{60, 1, 0, "OK"},
                                  {100, 2, 1, "WA"},
                                  {200, 2, 1, "WA"},
                                  {300, 2, 1, "OK"},
                                  {400, 3, 2, "WA"},
                                  {500, 3, 3, "CE"}},
                                 18000, "Final"));
  const std::string table = tableOf(at);
  // The contest's 18000 seconds give 300 minutes. Beta solves at minute 5 after two rejections, so
  // its penalty is 5 + 2 * 20 = 45, and Alpha's is minute 1. Gamma's compile error on D leaves
  // that cell ".".
  EXPECT_EQ(table,
            "Final, minute 300 of 300, 6 runs\n"
            "\n"
            "  Team   A   B   C  D  Solved  Penalty\n"
            "1 Alpha  +   .   .  .       1        1\n"
            "2 Beta   .  +2   .  .       1       45\n"
            "3 Gamma  .   .  -1  .       0        0\n");
}

// A cell wider than its column's label widens the column: it never touches the cell before
// it, and the label and the other cells move with it.
TEST(TableExport, AWideCellWidensItsColumn) {
  std::vector<TestRun> runs = {{60, 1, 0, "WA"}, {120, 1, 0, "WA"}, {180, 1, 0, "OK"}};
  // 1234 rejections give Beta's B cell "-1234", wider than the label "B".
  for (int32_t i = 0; i < 1234; ++i) runs.push_back({200 + i, 2, 1, "WA"});
  const ContestAt at(makeContest({"Alpha", "Beta"}, 3, runs, 18000, "Wide"));
  // Alpha solves at minute 3 after two rejections: 3 + 40 = 43. The run count is 3 + 1234 = 1237.
  EXPECT_EQ(tableOf(at),
            "Wide, minute 300 of 300, 1237 runs\n"
            "\n"
            "  Team    A      B  C  Solved  Penalty\n"
            "1 Alpha  +2      .  .       1       43\n"
            "2 Beta    .  -1234  .       0        0\n");
}

TEST(TableExport, RanksRightAlignedToTheWidest) {
  std::vector<std::string> names;
  std::vector<TestRun> runs;
  for (int32_t i = 0; i < 12; ++i) {
    names.push_back("T" + std::to_string(i));
    runs.push_back({60 * (i + 1), i + 1, 0, "OK"});
  }
  const ContestAt at(makeContest(names, 1, runs));
  const std::vector<std::string> lines = splitLines(tableOf(at));
  // Twelve ranks need two characters, so rank 1 is padded to " 1".
  EXPECT_EQ(lines[3].rfind(" 1 T0 ", 0), 0u) << lines[3];
  // lines[14] is the twelfth row, three lines after the table's start.
  EXPECT_EQ(lines[14].rfind("12 T11", 0), 0u) << lines[14];
  // The heading leaves the rank column blank at its full width.
  EXPECT_EQ(lines[2].rfind("   Team", 0), 0u) << lines[2];
}

TEST(TableExport, ControlCharactersShowAsQuestionMarks) {
  const ContestAt at(
      makeContest({"Bad\x1b[2JName", "Tab\there", "Fine"}, 1, {}, 18000, "Title\r\nInjected"));
  const std::string table = tableOf(at);
  EXPECT_EQ(table.find('\x1b'), std::string::npos);
  EXPECT_EQ(table.find('\t'), std::string::npos);
  EXPECT_EQ(table.find('\r'), std::string::npos);
  EXPECT_NE(table.find("Bad?[2JName"), std::string::npos);
  EXPECT_NE(table.find("Tab?here"), std::string::npos);
  EXPECT_EQ(splitLines(table)[0], "Title??Injected, minute 300 of 300, 0 runs");
  const std::vector<std::string> lines = splitLines(table);
  // The three masked rows still end at the heading's column.
  for (size_t i = 3; i < 6; ++i) EXPECT_EQ(displayColumns(lines[i]), displayColumns(lines[2]));
}

TEST(TableExport, BidirectionalControlsShowAsQuestionMarks) {
  // U+202E would turn the rest of the row around; U+2066 and U+200F are of the same kind.
  const ContestAt at(
      makeContest({"Right\xe2\x80\xaetfeL", "Isolate\xe2\x81\xa6x", "Mark\xe2\x80\x8f"}, 1, {}));
  // Each of these controls is three bytes of UTF-8, and none may reach the output.
  const std::string table = tableOf(at);
  for (const char* control : {"\xe2\x80\xae", "\xe2\x81\xa6", "\xe2\x80\x8f"}) {
    EXPECT_EQ(table.find(control), std::string::npos);
  }
  const std::vector<std::string> lines = splitLines(table);
  for (size_t i = 3; i < 6; ++i) EXPECT_EQ(displayColumns(lines[i]), displayColumns(lines[2]));
}

TEST(TableExport, TheMomentOfPartStandings) {
  const ContestAt at(makeContest({"A", "B"}, 1, {{600, 1, 0, "OK"}, {1300, 2, 0, "OK"}}, 18000, ""),
                     1);
  // An empty contest name leaves the title starting at "minute". Minute 10 and "1 run" come from
  // the first run at 600 seconds, and a single run is written "run".
  EXPECT_EQ(splitLines(tableOf(at))[0], "minute 10 of 300, 1 run");
}

// A frozen feed: its pending cells as "?N", how far it reaches in the title, and the teams'
// organisations with their countries in a column of their own.
TEST(TableExport, AFrozenFeedWithOrganisations) {
  const ContestAt at(frozenFeed());
  // Beta and Gamma share rank 2 on zero solved. Gamma has no organisation, so its cell is blank.
  // The title adds the freeze time and the count of pending runs.
  EXPECT_EQ(tableOf(at),
            "Cup, minute 300 of 300, 5 runs; the feed: frozen at 4:00, 2 pending\n"
            "\n"
            "  Team   Organization   A   B  Solved  Penalty\n"
            "1 Alpha  KTH (SWE)      +   .       1       10\n"
            "2 Beta   ITMO          ?2   .       0        0\n"
            "2 Gamma                 .  ?2       0        0\n");
}

TEST(TableExport, EmptyContest) {
  const ContestAt at(makeContest({}, 0, {}, 0, ""));
  // With no teams and no problems, the heading keeps only Team, Solved and Penalty.
  EXPECT_EQ(tableOf(at), "minute 0 of 0, 0 runs\n\n  Team  Solved  Penalty\n");
}

}  // namespace
