/*
 * Tests how the ceremony's command-line options are read: parseOptions turns an argument list into
 * a ParsedOptions whose error is empty on success and whose options.ceremony holds the reveal
 * flag, the freeze time in seconds, the medal counts and the group-winners flag. The first test
 * walks accepted lists, where times are hours:minutes[:seconds] or plain minutes, values too big
 * for int32 become INT32_MAX, and the last of a repeated option wins. The second matches each
 * refused list against the start of its error text. The last two check how a given freeze beats
 * the contest's and that the help names each option.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a space before each argument, so {"--reveal", "--freeze", "0"} reads " --reveal --freeze
// 0"; it only labels a failed expectation with the list that caused it.
std::string joined(const std::vector<std::string_view>& args) {
  std::string text;
  for (std::string_view arg : args) text.append(" ").append(arg);
  return text;
}

TEST(CeremonyOptions, Understood) {
  struct Case {
    std::vector<std::string_view> args;
    std::optional<int32_t> freeze;
    Medals medals;
    // The run log expected when the case names no file; only the third case names one, "log.txt".
    std::string path = "runlog.txt";
  };
  // Medals default to 4,4,4 with no extra bronze when --medals is absent. A plain number is
  // minutes: "--freeze=240" gives 240 × 60 = 14400, the same as "4:00", and "1:02:03" gives 3600 +
  // 120 + 3 = 3723.
  const Case cases[] = {
      {{"--reveal"}, std::nullopt, {4, 4, 4}},
      {{"--reveal", "--freeze", "4:00"}, 14400, {4, 4, 4}},
      {{"--freeze=240", "--reveal", "log.txt"}, 14400, {4, 4, 4}, "log.txt"},
      {{"--reveal", "--freeze", "0"}, 0, {4, 4, 4}},
      {{"--reveal", "--freeze", "1:02:03"}, 3723, {4, 4, 4}},
      {{"--reveal", "--freeze", "99999999999"}, INT32_MAX, {4, 4, 4}},
      {{"--reveal", "--medals", "1,2,3"}, std::nullopt, {1, 2, 3}},
      {{"--reveal", "--medals=0,0,0"}, std::nullopt, {0, 0, 0}},
      {{"--reveal", "--medals", "12,0,99999999999"}, std::nullopt, {12, 0, INT32_MAX}},
      // Extra bronze medals after a +.
      {{"--reveal", "--medals", "4,4,4+1"}, std::nullopt, {4, 4, 4, 1}},
      {{"--reveal", "--medals=1,2,3+0"}, std::nullopt, {1, 2, 3, 0}},
      {{"--reveal", "--medals", "0,0,0+99999999999"}, std::nullopt, {0, 0, 0, INT32_MAX}},
      // A later --medals without extras has none.
      {{"--reveal", "--medals", "4,4,4+2", "--medals", "1,1,1"}, std::nullopt, {1, 1, 1, 0}},
      // The last value counts.
      {{"--reveal", "--freeze", "10", "--freeze", "20", "--medals", "1,1,1", "--medals", "2,2,2"},
       1200,
       {2, 2, 2}},
  };
  // Each accepted list must also leave group winners off and the snapshot at kNone, so none of
  // these options picks a snapshot on its own.
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    const CeremonyOptions& ceremony = parsed.options.ceremony;
    EXPECT_EQ(parsed.error, "") << joined(c.args);
    EXPECT_TRUE(ceremony.reveal) << joined(c.args);
    EXPECT_EQ(ceremony.freezeTime, c.freeze) << joined(c.args);
    EXPECT_EQ(ceremony.medals.gold, c.medals.gold) << joined(c.args);
    EXPECT_EQ(ceremony.medals.silver, c.medals.silver) << joined(c.args);
    EXPECT_EQ(ceremony.medals.bronze, c.medals.bronze) << joined(c.args);
    // Compared on its own because a later --medals without "+E" resets it: "4,4,4+2" then "1,1,1"
    // ends with extraBronze 0, not 2.
    EXPECT_EQ(ceremony.medals.extraBronze, c.medals.extraBronze) << joined(c.args);
    EXPECT_FALSE(ceremony.groupWinners) << joined(c.args);
    EXPECT_EQ(parsed.options.runlogPath, c.path) << joined(c.args);
    EXPECT_EQ(parsed.options.snapshot.kind, Snapshot::Kind::kNone) << joined(c.args);
  }
  // With no arguments at all the ceremony is off.
  EXPECT_FALSE(parseOptions({}).options.ceremony.reveal);
  // The replay's view takes them too, for the medals a team can still win (p).
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"--medals", "1,2,3"},
        std::vector<std::string_view>{"--medals", "1,2,3", "--start", "4:00", "--follow", "x"},
        std::vector<std::string_view>{"--medals", "1,2,3", "--history", "a.svg", "--follow", "x"},
        std::vector<std::string_view>{"--medals", "1,2,3", "--format", "html"},
        std::vector<std::string_view>{"--medals", "1,2,3", "--format", "csv", "--at", "4:00"},
        std::vector<std::string_view>{"--medals", "1,2,3", "--format", "json"}}) {
    // --medals is accepted without --reveal when the replay's view or html, csv or json output
    // will use it; silver 2 shows the value "1,2,3" was read, not just let through.
    const ParsedOptions parsed = parseOptions(args);
    EXPECT_EQ(parsed.error, "") << joined(args);
    EXPECT_EQ(parsed.options.ceremony.medals.silver, 2) << joined(args);
  }
  // --group-winners needs --reveal beside it; here both are given, so there is no error.
  const ParsedOptions champions = parseOptions({"--reveal", "--group-winners"});
  EXPECT_EQ(champions.error, "");
  EXPECT_TRUE(champions.options.ceremony.groupWinners);
  // A team to follow through the ceremony.
  const ParsedOptions followed = parseOptions({"--reveal", "--freeze", "4:00", "--follow", "riga"});
  EXPECT_EQ(followed.error, "");
  // The name to follow is kept as given, not matched against any team here.
  EXPECT_EQ(followed.options.follow, std::optional<std::string>("riga"));
}

TEST(CeremonyOptions, Errors) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--freeze", "4:00"}, "'--freeze' is for the ceremony: give '--reveal' too"},
      // The view tells the medals a team can still win; a screen or a table at once has
      // nowhere to show them.
      {{"--medals", "4,4,4", "--at", "4:00"},
       "'--medals' goes with the view, '--reveal' or '--format html', 'csv' or 'json' only"},
      {{"--medals", "4,4,4", "--runs", "5"},
       "'--medals' goes with the view, '--reveal' or '--format html', 'csv' or 'json' only"},
      {{"--medals", "4,4,4", "--format", "table"},
       "'--medals' goes with the view, '--reveal' or '--format html', 'csv' or 'json' only"},
      {{"--medals", "4,4,4", "--diff", "1:00", "end"},
       "'--medals' goes with the view, '--reveal' or '--format html', 'csv' or 'json' only"},
      {{"--medals", "4,4,4", "--diff", "1:00", "end", "--format", "csv"},
       "'--medals' goes with the view, '--reveal' or '--format html', 'csv' or 'json' only"},
      {{"--medals", "4,4,4", "--history", "a.svg"},
       "'--medals' goes with the view, '--reveal' or '--format html', 'csv' or 'json' only"},
      {{"--reveal", "--at", "4:00"}, "'--reveal' and '--at' cannot be used together"},
      {{"--at", "end", "--reveal"}, "'--reveal' and '--at' cannot be used together"},
      {{"--reveal", "--runs", "5"}, "'--reveal' and '--runs' cannot be used together"},
      {{"--reveal", "--format", "csv"}, "'--reveal' and '--format' cannot be used together"},
      {{"--reveal", "--start", "1:00"}, "'--reveal' and '--start' cannot be used together"},
      {{"--start-runs=5", "--reveal"}, "'--reveal' and '--start-runs' cannot be used together"},
      {{"--history", "a.svg", "--reveal"}, "'--reveal' and '--history' cannot be used together"},
      {{"--reveal=yes"}, "option '--reveal' takes no value"},
      {{"--reveal", "--freeze"}, "option '--freeze' needs a value"},
      {{"--reveal", "--medals"}, "option '--medals' needs a value"},
      {{"--reveal", "--freeze", "end"}, "bad time 'end' for '--freeze'"},
      {{"--reveal", "--freeze", "4:60"}, "bad time '4:60' for '--freeze'"},
      {{"--reveal", "--freeze", "-1"}, "bad time '-1' for '--freeze'"},
      {{"--reveal", "--freeze=\x1b[2J"}, "bad time '\\033[2J' for '--freeze'"},
      {{"--reveal", "--medals", "4,4"}, "bad medals '4,4' for '--medals'"},
      {{"--reveal", "--medals", "4,4,4,4"}, "bad medals '4,4,4,4' for '--medals'"},
      {{"--reveal", "--medals", "4,,4"}, "bad medals '4,,4' for '--medals'"},
      {{"--reveal", "--medals", "4,-1,4"}, "bad medals '4,-1,4' for '--medals'"},
      {{"--reveal", "--medals", "a,b,c"}, "bad medals 'a,b,c' for '--medals'"},
      {{"--reveal", "--medals", ""}, "bad medals '' for '--medals'"},
      {{"--reveal", "--medals", "4,4,4+"}, "bad medals '4,4,4+' for '--medals'"},
      {{"--reveal", "--medals", "4,4,4+1+1"}, "bad medals '4,4,4+1+1' for '--medals'"},
      {{"--reveal", "--medals", "4,4+1,4"}, "bad medals '4,4+1,4' for '--medals'"},
      {{"--reveal", "--medals", "4,4,4+-1"}, "bad medals '4,4,4+-1' for '--medals'"},
      {{"--reveal", "--medals", "4,4,+1"}, "bad medals '4,4,+1' for '--medals'"},
      {{"--reveal", "--medals", "4,4,4,"},
       "bad medals '4,4,4,' for '--medals': give the gold, silver and bronze counts, as 4,4,4, "
       "or 4,4,4+1 for an extra bronze medal"},
      {{"--group-winners"}, "'--group-winners' is for the ceremony: give '--reveal' too"},
      {{"--reveal", "--group-winners=yes"}, "option '--group-winners' takes no value"},
  };
  // Only the prefix is compared, so a message may carry more advice after the expected words, as
  // the "4,4,4," case shows with its longer text.
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << joined(c.args);
  }
}

// The contest's own freeze is the second argument; a freeze set in the options wins over it, and
// with neither the result is empty. Example: options 3600 against the contest's 14400 give 3600.
TEST(CeremonyOptions, TheFreezeGivenOverridesTheContests) {
  CeremonyOptions options;
  EXPECT_EQ(ceremonyFreezeTime(options, std::nullopt), std::nullopt);
  EXPECT_EQ(ceremonyFreezeTime(options, 14400), 14400);
  options.freezeTime = 3600;
  EXPECT_EQ(ceremonyFreezeTime(options, std::nullopt), 3600);
  EXPECT_EQ(ceremonyFreezeTime(options, 14400), 3600);
}

TEST(CeremonyOptions, HelpNamesThem) {
  const std::string help = usageText("");
  // Each spelling, including the medal form "G,S,B[+E]" and "?N", must appear somewhere in the
  // help text.
  for (const char* wanted : {"--reveal", "--freeze TIME", "--medals G,S,B[+E]", "--group-winners", "?N"}) {
    EXPECT_NE(help.find(wanted), std::string::npos) << wanted;
  }
}

}  // namespace
