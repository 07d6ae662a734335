/*
 * Tests FindPrompt, the `/` search for a team name on the standings, together with the helpers
 * nameContains and findRow. A Board fixture lists six teams on the standings in an order of its
 * own, so matches must be found by row rather than by team index. Keys go through press, which
 * routes them as the view does. Each check reads back the prompt's open state, its text, the
 * no-match flag, the highlighted team, the following flag and the scroll offset it hands back to
 * the view.
 */
#include "app/find_prompt.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "contest_builder.h"

namespace {

// Six teams; the board lists them in an order of its own, not the contest's.
struct Board {
  // The names mix ASCII case, Cyrillic letters and one name with both, so case folding and
  // multi-byte matching are both exercised.
  Board() : contest(buildContest({{1, "Alpha"},
                                  {2, "alphabet soup"},
                                  {3, "Beta"},
                                  {4, "Гамма Team"},
                                  {5, "Дельта"},
                                  {6, "Zeta-ALPHA"}},
                                 1, {})) {
    standings = standingsByHand(contest);
    // Writing kOrder into the rows puts team index 2, Beta, on row 0. With "al" the matching rows
    // become 1, 2 and 3: Alpha, Zeta-ALPHA and alphabet soup.
    for (size_t row = 0; row < kOrder.size(); ++row) standings.rows[row].team = kOrder[row];
  }
  // Beta, Alpha, Zeta-ALPHA, alphabet soup, Гамма Team, Дельта.
  static constexpr std::array<uint32_t, 6> kOrder = {2, 0, 5, 1, 3, 4};

  Contest contest;
  Standings standings;
};

Key enter() { return Key::named(KeyName::kEnter); }
Key escape() { return Key::named(KeyName::kEscape); }
Key backspace() { return Key::named(KeyName::kBackspace); }
// Ctrl+U reaches the prompt as the typed control code 0x15, not as a named key.
Key ctrlU() { return Key::typed(0x15); }

// The keys typing `text`, a UTF-8 text, character by character.
std::vector<Key> typed(const std::string& text) {
  std::vector<Key> keys;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length. Below 0x80 it is one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead's payload bits (0x1F, 0x0F or 0x07), and each following byte adds
    // six bits. For example, Д is 0xD0 0x94, giving (0x10 << 6) | 0x14 = U+0414.
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (text[i + k] & 0x3F);
    keys.push_back(Key::typed(code));
    i += length;
  }
  return keys;
}

// The left list is taken by value so it can be extended and returned, which lets a case be written
// as typed("/al") + enter() + typed("n").
std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}
std::vector<Key> operator+(std::vector<Key> keys, Key key) {
  keys.push_back(key);
  return keys;
}

constexpr size_t kOffsetBefore = 7;  // the view's scroll offset whenever `/` opens the prompt

// Keys as the view's loop hands them on: into the prompt while it is open; otherwise `/`
// opens it, and n and N find again. Returns the offset the last key gave back, if any.
std::optional<size_t> press(FindPrompt& prompt, const Board& board, const std::vector<Key>& keys) {
  // The offset is replaced on every key, so only the last key's reaction is reported. A key no
  // branch takes while the prompt is closed leaves a default-built Reaction.
  std::optional<size_t> offset;
  for (const Key& key : keys) {
    FindPrompt::Reaction reaction;
    if (prompt.isOpen()) {
      reaction = prompt.type(key, board.contest, board.standings);
    } else if (key.is('/')) {
      reaction = prompt.open(kOffsetBefore);
    } else if (key.is('n') || key.is('N')) {
      reaction = prompt.again(key.is('n'), board.contest, board.standings);
    }
    offset = reaction.offset;
  }
  return offset;
}

std::string foundName(const FindPrompt& prompt, const Board& board) {
  // team() holds an index into contest.teams, not a row, so the name is read from the contest.
  return prompt.team() ? board.contest.teams[*prompt.team()].name : "(none)";
}

TEST(FindPrompt, Keys) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool open;
    std::string text;
    bool noMatch;
    std::string found;  // the team highlighted, "(none)" for none
    bool following;
    std::optional<size_t> offset;  // the offset the last key gave back
  };
  const std::string none = "(none)";
  // Several cases fix what the prompt remembers. Esc and a failed Enter keep the team followed
  // before. Enter on an empty text lets go of the team, yet n still searches with "al" from the
  // top. "/a" finds Beta because Beta is on row 0.
  const Case cases[] = {
      {"/ opens an empty prompt", typed("/"), true, "", false, none, false, std::nullopt},
      {"the first team in board order whose name contains the text", typed("/al"), true, "al",
       false, "Alpha", true, std::nullopt},
      {"ASCII letters match in either case", typed("/ALPHA"), true, "ALPHA", false, "Alpha",
       true, std::nullopt},
      {"a later letter that no name has: no match, the view back as before /",
       typed("/alx"), true, "alx", true, none, false, kOffsetBefore},
      {"Backspace takes the letter back", typed("/alx") + backspace(), true, "al", false,
       "Alpha", true, std::nullopt},
      {"Backspace on an empty text does nothing", typed("/") + backspace(), true, "", false,
       none, false, std::nullopt},
      {"Ctrl+U clears the text, and the view is as before /", typed("/alp") + ctrlU(), true, "",
       false, none, false, kOffsetBefore},
      {"Enter keeps the team found and closes the prompt", typed("/al") + enter(), false, "al",
       false, "Alpha", true, std::nullopt},
      {"n: the next match in board order", typed("/al") + enter() + typed("n"), false, "al",
       false, "Zeta-ALPHA", true, std::nullopt},
      {"n again", typed("/al") + enter() + typed("nn"), false, "al", false, "alphabet soup",
       true, std::nullopt},
      {"n past the last match goes round to the first", typed("/al") + enter() + typed("nnn"),
       false, "al", false, "Alpha", true, std::nullopt},
      {"N before the first match goes round to the last", typed("/al") + enter() + typed("N"),
       false, "al", false, "alphabet soup", true, std::nullopt},
      {"N after n", typed("/al") + enter() + typed("nnN"), false, "al", false, "Zeta-ALPHA",
       true, std::nullopt},
      {"n and N with nothing found before do nothing", typed("nN"), false, "", false, none,
       false, std::nullopt},
      {"Esc closes the prompt and goes back to the view from before /",
       typed("/al") + escape(), false, "al", false, none, false, kOffsetBefore},
      {"Esc after an earlier search keeps that one", typed("/beta") + enter() + typed("/al") +
       escape(), false, "al", false, "Beta", true, kOffsetBefore},
      {"Enter with no match keeps nothing: the view as before /",
       typed("/beta") + enter() + typed("/xyz") + enter(), false, "xyz", false, "Beta", true,
       std::nullopt},
      {"n then goes on from the text kept before",
       typed("/beta") + enter() + typed("/xyz") + enter() + typed("n"), false, "xyz", false,
       "Beta", true, std::nullopt},
      {"Enter on an empty prompt lets go of the team followed",
       typed("/al") + enter() + typed("/") + enter(), false, "", false, none, false,
       std::nullopt},
      {"n after that finds the kept text again from the top",
       typed("/al") + enter() + typed("/") + enter() + typed("n"), false, "", false, "Alpha",
       true, std::nullopt},
      {"in the prompt / n N q and Space are text", typed("/n/N q"), true, "n/N q", true, none,
       false, kOffsetBefore},
      {"a Cyrillic text finds a Cyrillic name", typed("/Гам"), true, "Гам", false,
       "Гамма Team", true, std::nullopt},
      {"letters of every script match in either case", typed("/гам"), true, "гам", false,
       "Гамма Team", true, std::nullopt},
      {"Backspace takes a whole two-byte character", typed("/Дел") + backspace(), true, "Де",
       false, "Дельта", true, std::nullopt},
      {"Backspace on a Cyrillic text down to nothing", typed("/Д") + backspace(), true, "",
       false, none, false, kOffsetBefore},
      {"Latin letters do not match the Cyrillic ones they look like", typed("/ma te"), true,
       "ma te", true, none, false, kOffsetBefore},
      {"ASCII within a name with Cyrillic letters", typed("/ TEAM"), true, " TEAM", false,
       "Гамма Team", true, std::nullopt},
      {"control characters are not typed",
       typed("/a") + Key::typed(0x01) + Key::typed(0x9B) + Key::typed(0x7F), true, "a", false,
       "Beta", true, std::nullopt},
      {"keys that step or scroll do nothing in the prompt",
       typed("/a") + Key::named(KeyName::kRight) + Key::named(KeyName::kPageDown) +
           Key::named(KeyName::kHome),
       true, "a", false, "Beta", true, std::nullopt},
  };
  // Each case gets a fresh Board and FindPrompt, so no search state carries from one key sequence
  // to the next.
  for (const Case& c : cases) {
    const Board board;
    FindPrompt prompt;
    const std::optional<size_t> offset = press(prompt, board, c.keys);
    EXPECT_EQ(prompt.isOpen(), c.open) << c.what;
    EXPECT_EQ(prompt.text(), c.text) << c.what;
    EXPECT_EQ(prompt.noMatch(), c.noMatch) << c.what;
    EXPECT_EQ(foundName(prompt, board), c.found) << c.what;
    EXPECT_EQ(prompt.following(), c.following) << c.what;
    EXPECT_EQ(offset, c.offset) << c.what;
  }
}

TEST(FindPrompt, TheTextStopsAtItsLimit) {
  const Board board;
  FindPrompt prompt;
  prompt.open(0);
  // Д takes two bytes, so 2000 of them would be 4000 bytes. The text must stop at kMaxTextBytes,
  // and its even size shows no half character was kept.
  for (int i = 0; i < 2000; ++i) prompt.type(Key::typed(U'Д'), board.contest, board.standings);
  EXPECT_LE(prompt.text().size(), FindPrompt::kMaxTextBytes);
  EXPECT_EQ(prompt.text().size() % 2, 0u) << "whole characters only";
}

TEST(FindPrompt, ScrollingByHandStopsFollowingButKeepsTheTeam) {
  const Board board;
  FindPrompt prompt;
  press(prompt, board, typed("/zeta") + enter());
  // This stands for scrolling by hand: the team stays highlighted but the view no longer tracks
  // it.
  prompt.stopFollowing();
  EXPECT_EQ(foundName(prompt, board), "Zeta-ALPHA");
  EXPECT_FALSE(prompt.following());
  // The next search follows again: the only match, round the board to itself.
  press(prompt, board, typed("n"));
  EXPECT_EQ(foundName(prompt, board), "Zeta-ALPHA");
  EXPECT_TRUE(prompt.following());
}

TEST(FindPrompt, NGoesOnFromTheTeamsRowOnTheBoardAsItIsNow) {
  Board board;
  FindPrompt prompt;
  press(prompt, board, typed("/al") + enter());
  ASSERT_EQ(foundName(prompt, board), "Alpha");
  // The board re-sorted: Zeta-ALPHA, alphabet soup, Alpha, ...; the next after Alpha goes
  // round to the top.
  const uint32_t resorted[] = {5, 1, 0, 2, 3, 4};
  for (size_t row = 0; row < 6; ++row) board.standings.rows[row].team = resorted[row];
  // n starts from the row Alpha holds now, row 2, not from the row it held when found.
  press(prompt, board, typed("n"));
  EXPECT_EQ(foundName(prompt, board), "Zeta-ALPHA");
}

TEST(FindPrompt, FollowFromTheCommandLine) {
  const Board board;
  struct Case {
    std::string text;
    bool found;
    std::string team;
  };
  const Case cases[] = {
      {"ALPHA", true, "Alpha"},
      {"soup", true, "alphabet soup"},
      {"Дель", true, "Дельта"},
      {"", false, "(none)"},
      {"omega", false, "(none)"},
  };
  // follow starts a search without opening the prompt and returns whether a team was found. The
  // empty text finds nothing here, although nameContains counts it as contained in every name.
  for (const Case& c : cases) {
    FindPrompt prompt;
    EXPECT_EQ(prompt.follow(c.text, board.contest, board.standings), c.found) << c.text;
    EXPECT_EQ(foundName(prompt, board), c.team) << c.text;
    EXPECT_EQ(prompt.following(), c.found) << c.text;
    EXPECT_FALSE(prompt.isOpen());
  }
  // n goes on from the text followed.
  FindPrompt prompt;
  prompt.follow("al", board.contest, board.standings);
  press(prompt, board, typed("n"));
  EXPECT_EQ(foundName(prompt, board), "Zeta-ALPHA");
}

TEST(NameContains, Table) {
  struct Case {
    std::string name;
    std::string text;
    bool contains;
  };
  // Case folds for letters of any script, such as É and é or Г and г. A Latin letter never matches
  // a Cyrillic one that looks like it. Bytes that are not UTF-8 match only themselves, while the
  // ASCII letter next to them still folds.
  const Case cases[] = {
      {"Alpha", "", true},
      {"", "", true},
      {"", "a", false},
      {"Alpha", "alpha", true},
      {"alpha", "ALPHA", true},
      {"Alpha", "Alphas", false},
      {"Team [42]", "m [4", true},
      {"Élan", "élan", true},  // letters of every script match in either case
      {"Élan", "Él", true},
      {"Гамма", "мм", true},
      {"Гамма", "ГАММА", true},
      {"Гамма", "гaмма", false},  // a Latin a where the name has a Cyrillic one
      {"x\xff" "y", "\xff" "Y", true},  // bytes that are no UTF-8 match themselves
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nameContains(c.name, c.text), c.contains) << c.name << " / " << c.text;
  }
}

TEST(FindRow, GoesRoundTheBoardEitherWay) {
  const Board board;
  struct Case {
    size_t start;
    bool forward;
    std::optional<size_t> row;
  };
  // "al" is in rows 1, 2 and 3.
  const Case cases[] = {
      {0, true, 1}, {1, true, 1}, {2, true, 2}, {4, true, 1}, {5, true, 1},
      {0, false, 3}, {3, false, 3}, {1, false, 1}, {6, true, 1},
  };
  // The search starts at start itself, so start 1 forward gives 1. It wraps either way: 4 forward
  // gives 1 and 0 backward gives 3. A start equal to the row count, 6, still gives 1.
  for (const Case& c : cases) {
    EXPECT_EQ(findRow(board.contest, board.standings, "al", c.start, c.forward), c.row)
        << c.start << " " << c.forward;
  }
  EXPECT_EQ(findRow(board.contest, board.standings, "omega", 0, true), std::nullopt);
  // An empty board gives nullopt even for the empty text, which would be contained in any name.
  const Contest empty = buildContest({}, 1, {});
  EXPECT_EQ(findRow(empty, standingsByHand(empty), "", 0, true), std::nullopt);
}

}  // namespace
