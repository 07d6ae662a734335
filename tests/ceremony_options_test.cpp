#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    std::string path = "runlog.txt";
  };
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
      // The last value counts.
      {{"--reveal", "--freeze", "10", "--freeze", "20", "--medals", "1,1,1", "--medals", "2,2,2"},
       1200,
       {2, 2, 2}},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    const CeremonyOptions& ceremony = parsed.options.ceremony;
    EXPECT_EQ(parsed.error, "") << joined(c.args);
    EXPECT_TRUE(ceremony.reveal) << joined(c.args);
    EXPECT_EQ(ceremony.freezeTime, c.freeze) << joined(c.args);
    EXPECT_EQ(ceremony.medals.gold, c.medals.gold) << joined(c.args);
    EXPECT_EQ(ceremony.medals.silver, c.medals.silver) << joined(c.args);
    EXPECT_EQ(ceremony.medals.bronze, c.medals.bronze) << joined(c.args);
    EXPECT_EQ(parsed.options.runlogPath, c.path) << joined(c.args);
    EXPECT_EQ(parsed.options.snapshot.kind, Snapshot::Kind::kNone) << joined(c.args);
  }
  EXPECT_FALSE(parseOptions({}).options.ceremony.reveal);
  // A team to follow through the ceremony.
  const ParsedOptions followed = parseOptions({"--reveal", "--freeze", "4:00", "--follow", "riga"});
  EXPECT_EQ(followed.error, "");
  EXPECT_EQ(followed.options.follow, std::optional<std::string>("riga"));
}

TEST(CeremonyOptions, Errors) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--freeze", "4:00"}, "'--freeze' is for the ceremony: give '--reveal' too"},
      {{"--medals", "4,4,4"},
       "'--medals' is for the ceremony or the exports: give '--reveal' or '--format' too"},
      {{"--medals", "4,4,4", "--format", "table"},
       "'--medals' goes with '--reveal', or with '--format html', 'csv' or 'json' only"},
      {{"--medals", "4,4,4", "--format", "screen"},
       "'--medals' goes with '--reveal', or with '--format html', 'csv' or 'json' only"},
      {{"--medals", "4,4,4", "--diff", "1:00", "end", "--format", "csv"},
       "'--medals' goes with '--reveal', or with '--format html', 'csv' or 'json' only"},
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
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << joined(c.args);
  }
}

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
  for (const char* wanted : {"--reveal", "--freeze TIME", "--medals G,S,B", "?N"}) {
    EXPECT_NE(help.find(wanted), std::string::npos) << wanted;
  }
}

}  // namespace
