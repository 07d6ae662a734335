/*
 * Checks how CellText turns UTF-8 or code-page text into Win32 CHAR_INFO cells. Each character
 * takes one cell per column it fills, wide characters are marked as leading and trailing halves,
 * and text stops at the room given. frameCells and lineCells build on it: they pad lines with grey
 * blanks, give the view's colour roles their attributes, and swap colours on a reversed line.
 * halves() and characters() turn cells into short strings, so that expected layouts can be written
 * as literals.
 */
#include "console/win32/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_console.h"

namespace {

// Each cell's half of a wide character: L leading, T trailing, "." a character of its own.
std::string halves(const std::vector<CHAR_INFO>& cells) {
  std::string marks;
  for (const CHAR_INFO& cell : cells) {
    if ((cell.Attributes & COMMON_LVB_LEADING_BYTE) != 0) {
      marks += 'L';
    } else if ((cell.Attributes & COMMON_LVB_TRAILING_BYTE) != 0) {
      marks += 'T';
    } else {
      marks += '.';
    }
  }
  return marks;
}

std::string characters(const std::vector<CHAR_INFO>& cells) {
  std::string text;
  for (const CHAR_INFO& cell : cells) {
    // The "|" after each trailing half makes the two cells of a wide character visible in the
    // expected strings.
    text += cell.Char.UnicodeChar == L' ' ? " " : FakeWin32Console::text(&cell, 1);
    if ((cell.Attributes & COMMON_LVB_TRAILING_BYTE) != 0) text += "|";  // shows the half
  }
  return text;
}

struct CellCase {
  const char* what;
  bool utf8;
  UINT codePage;
  std::string text;
  size_t room;
  std::string characters;  // each cell's character; a trailing half shows as "|"
  std::string halves;
};

TEST(CellText, EachCharacterTakesTheCellsOfItsColumns) {
  // Each CHAR_INFO holds one UTF-16 unit, so a character beyond U+FFFF shows as "?" in each of its
  // two columns. With room 3, "ab" leaves one column, and the two-column character is dropped
  // whole rather than halved. A combining mark adds no cell, so "e" plus the mark plus "x" makes
  // two cells. In code page 932, a lead byte and its follower form one wide character.
  const CellCase cases[] = {
      {"ascii", true, 437, "Team 7", 80, "Team 7", "......"},
      {"cyrillic", true, 437, "\xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2", 80,
       "\xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2", "...."},
      {"cjk: two cells each, marked as halves", true, 437, "\xe6\x9d\xb1\xe4\xba\xac!", 80,
       "\xe6\x9d\xb1|\xe4\xba\xac|!", "LTLT."},
      {"combining mark: no cell", true, 437, "e\xcc\x81x", 80, "ex", ".."},
      {"beyond U+FFFF: ? in each column", true, 437, "a\xf0\x9f\x98\x80z", 80, "a??z", "...."},
      {"cut at the room", true, 437, "Alphabet", 5, "Alpha", "....."},
      {"a wide character that would straddle the edge is left out", true, 437, "ab\xe6\x9d\xb1", 3,
       "ab", ".."},
      {"a control byte is ?", true, 437, "a\x1b[", 80, "a?[", "..."},
      {"code page 1251", false, 1251, "\xca\xe8\xbf\xe2", 80, "\xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2",
       "...."},
      {"code page 1252", false, 1252, "M\xfcnchen", 80, "M\xc3\xbcnchen", "......."},
      {"code page 932: a lead byte and the next are one wide character", false, 932,
       "\x93\x8c\x8b\x9e", 80, "\xe6\x9d\xb1|\xe4\xba\xac|", "LTLT"},
      {"code page 932: a half-width katakana is one byte, one cell", false, 932, "\xb1", 80,
       "\xef\xbd\xb1", "."},
      {"code page bytes, cut at the room", false, 1251, "\xca\xe8\xbf\xe2", 2, "\xd0\x9a\xd0\xb8",
       ".."},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CellText text(c.utf8, c.codePage);
    std::vector<CHAR_INFO> cells;
    // cells starts empty, so append's return value, the count of cells it added, must equal
    // cells.size(). Every cell, halves included, takes attribute 12.
    const size_t appended = text.append(c.text, 12, c.room, cells);
    EXPECT_EQ(appended, cells.size());
    EXPECT_EQ(characters(cells), c.characters);
    EXPECT_EQ(halves(cells), c.halves);
    for (const CHAR_INFO& cell : cells) EXPECT_EQ(colourOf(cell), 12);
  }
}

TEST(CellText, AFrameFillsTheWindowWithItsLinesThenGreyBlanks) {
  ScreenLine first;
  first.spans = {{Colour::kGrey, " 1 "}, {Colour::kGreen, "+"}, {Colour::kRed, "-2"}};
  ScreenLine second;
  second.spans = {{Colour::kYellow, "Team"}};
  const std::vector<CHAR_INFO> cells =
      frameCells({first, second}, Window{3, 8}, CellText(true, 437));
  ASSERT_EQ(cells.size(), 24u);
  EXPECT_EQ(FakeWin32Console::text(&cells[0], 8), " 1 +-2");
  EXPECT_EQ(FakeWin32Console::colours(&cells[0], 8), "...grr..");
  EXPECT_EQ(FakeWin32Console::text(&cells[8], 8), "Team");
  EXPECT_EQ(FakeWin32Console::colours(&cells[8], 8), "yyyy....");
  EXPECT_EQ(FakeWin32Console::text(&cells[16], 8), "");
  EXPECT_EQ(FakeWin32Console::colours(&cells[16], 8), "........");
}

TEST(CellText, TheViewsRolesWithABackgroundAreTheirAttributes) {
  ScreenLine line;
  line.spans = {{Colour::kBold, "Al"},  {Colour::kGrey, " "},   {Colour::kFirstSolve, "+2"},
                {Colour::kGold, "1"},   {Colour::kSilver, "2"}, {Colour::kBronze, "3"}};
  // Per-cell trace: "Al" gives two white cells and the space one grey cell. "+2" gives two cells
  // of white on green. Gold, silver and bronze each colour one cell's background, and the last two
  // of the 10 columns are grey padding.
  const std::vector<CHAR_INFO> cells = lineCells(line, 10, CellText(true, 437));
  const WORD white = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY;
  const WORD expected[] = {white,
                           white,
                           kGreyAttribute,
                           BACKGROUND_GREEN | white,
                           BACKGROUND_GREEN | white,
                           BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_INTENSITY,
                           BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE,
                           BACKGROUND_RED | BACKGROUND_GREEN,
                           kGreyAttribute,
                           kGreyAttribute};
  ASSERT_EQ(cells.size(), 10u);
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].Attributes, expected[i]) << i;
}

// The row of the team followed: foreground and background swapped on its text, the blanks
// after it as on any line.
TEST(CellText, ALineInReverseVideoSwapsItsColours) {
  ScreenLine line;
  line.spans = {{Colour::kGrey, " 1 "}, {Colour::kGreen, "+"}};
  line.reverse = true;
  const std::vector<CHAR_INFO> cells = lineCells(line, 6, CellText(true, 437));
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(FakeWin32Console::text(&cells[0], 6), " 1 +");
  // Each text cell's foreground bits move to the background bits with a zero foreground: grey text
  // becomes 0x70 and the green "+" becomes 0xA0. The two padding cells stay kGreyAttribute.
  const WORD expected[] = {0x70, 0x70, 0x70, 0xA0, kGreyAttribute, kGreyAttribute};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(cells[i].Attributes, expected[i]) << i;
}

}  // namespace
