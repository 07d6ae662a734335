/*
 * Checks writeJson's exact output for a contest and its standings, optionally with BoardFacts. It
 * also checks feedReach's state and words for each combination of progress flags, and
 * appendJsonString's escaping on its own. Whole-string comparisons pin the order of fields and the
 * newlines between the top-level parts and between rows. A contest whose progress is not known
 * gets no "progress" part, and rows get an "awards" array only when the facts carry awards.
 */
#include "export/json_export.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "export/export_texts.h"
#include "export_contest.h"

namespace {

// A default BoardFacts carries no awards, so rows written with it have no "awards" key at all.
std::string jsonOf(const ContestAt& at, const BoardFacts& facts = BoardFacts()) {
  std::ostringstream out;
  writeJson(at.contest, *at.standings, out, facts);
  return out.str();
}

TEST(JsonExport, TheWholeObject) {
  // 7200 seconds gives lengthMinutes 120; with every run taken in, the moment is minute 120, the
  // contest's end, not the minute of the last run. Beta's penalty of 24 is its solve at minute 4
  // plus 20 for the one rejection, while the unsolved B still reports its rejection.
  const ContestAt at(makeContest(
      {"Alpha", "Beta"}, 2,
      {{60, 1, 0, "OK"}, {100, 2, 0, "WA"}, {200, 2, 0, "OK"}, {300, 2, 1, "WA"}}, 7200, "Cup"));
  EXPECT_EQ(jsonOf(at),
            "{\"title\":\"Cup\",\"lengthMinutes\":120,\n"
            "\"moment\":{\"minute\":120,\"runs\":4},\n"
            "\"problems\":[{\"label\":\"A\"},{\"label\":\"B\"}],\n"
            "\"rows\":[\n"
            "{\"rank\":1,\"team\":\"Alpha\",\"solved\":1,\"penalty\":1,"
            "\"bestRank\":1,\"worstRank\":1,\"problems\":["
            "{\"solved\":true,\"minute\":1,\"rejections\":0,\"pending\":0,\"firstToSolve\":true},"
            "{\"solved\":false,\"minute\":null,\"rejections\":0,\"pending\":0,"
            "\"firstToSolve\":false}]},\n"
            "{\"rank\":2,\"team\":\"Beta\",\"solved\":1,\"penalty\":24,"
            "\"bestRank\":2,\"worstRank\":2,\"problems\":["
            "{\"solved\":true,\"minute\":4,\"rejections\":1,\"pending\":0,\"firstToSolve\":false},"
            "{\"solved\":false,\"minute\":null,\"rejections\":1,\"pending\":0,"
            "\"firstToSolve\":false}]}]}\n");
}

// A frozen feed: how far it reaches, each team's organisation and country (null where it has
// none), its possible ranks and awards from the board's facts, and each cell's submissions
// without a judgement.
TEST(JsonExport, AFrozenFeedWithOrganisationsRanksAndAwards) {
  Contest contest = frozenFeed();
  // One group, "Nordic", holds Alpha (team 0); Beta and Gamma belong to none.
  contest.groups = {{"n", "Nordic", false}};
  contest.teamGroups = {{0}, {}, {}};
  const ContestAt at(std::move(contest));
  BoardFacts facts;
  // The pairs go to the rows in board order as best and worst rank: Alpha 1–2, Beta 1–3, Gamma
  // 2–3.
  facts.possibleRanks = {{1, 2}, {1, 3}, {2, 3}};
  // All three awards go to Alpha, row 0; the output shows the first naming problem A and the
  // second the Nordic group.
  facts.awards = std::vector<Award>{{AwardKind::kFirstToSolve, 0, 0},
                                    {AwardKind::kGroupWinner, 0, -1, 0},
                                    {AwardKind::kGold, 0}};
  // frozenAt 14400 seconds is minute 240 and reached 14700 is minute 245. ITMO's empty country
  // becomes null, and Gamma's organisation index of -1 gives a null organisation and country. Beta
  // and Gamma share rank 2 with nothing solved, and each has a cell with one rejection and one
  // pending submission.
  EXPECT_EQ(
      jsonOf(at, facts),
      "{\"title\":\"Cup\",\"lengthMinutes\":300,\n"
      "\"moment\":{\"minute\":300,\"runs\":5},\n"
      "\"progress\":{\"text\":\"frozen at 4:00, 2 pending\",\"state\":\"frozen\","
      "\"frozenAtMinute\":240,\"reachedMinute\":245,\"pending\":2},\n"
      "\"problems\":[{\"label\":\"A\"},{\"label\":\"B\"}],\n"
      "\"rows\":[\n"
      "{\"rank\":1,\"team\":\"Alpha\",\"organization\":\"KTH\",\"country\":\"SWE\","
      "\"solved\":1,\"penalty\":10,\"bestRank\":1,\"worstRank\":2,\"problems\":["
      "{\"solved\":true,\"minute\":10,\"rejections\":0,\"pending\":0,\"firstToSolve\":true},"
      "{\"solved\":false,\"minute\":null,\"rejections\":0,\"pending\":0,\"firstToSolve\":false}],"
      "\"awards\":[{\"kind\":\"first-to-solve\",\"problem\":\"A\",\"title\":\"First to solve A\"},"
      "{\"kind\":\"group-winner\",\"group\":\"Nordic\",\"title\":\"Nordic champion\"},"
      "{\"kind\":\"gold-medal\",\"title\":\"Gold medal\"}]},\n"
      "{\"rank\":2,\"team\":\"Beta\",\"organization\":\"ITMO\",\"country\":null,"
      "\"solved\":0,\"penalty\":0,\"bestRank\":1,\"worstRank\":3,\"problems\":["
      "{\"solved\":false,\"minute\":null,\"rejections\":1,\"pending\":1,\"firstToSolve\":false},"
      "{\"solved\":false,\"minute\":null,\"rejections\":0,\"pending\":0,\"firstToSolve\":false}],"
      "\"awards\":[]},\n"
      "{\"rank\":2,\"team\":\"Gamma\",\"organization\":null,\"country\":null,"
      "\"solved\":0,\"penalty\":0,\"bestRank\":2,\"worstRank\":3,\"problems\":["
      "{\"solved\":false,\"minute\":null,\"rejections\":0,\"pending\":0,\"firstToSolve\":false},"
      "{\"solved\":false,\"minute\":null,\"rejections\":1,\"pending\":1,\"firstToSolve\":false}],"
      "\"awards\":[]}]}\n");
}

// The words of how far a feed reaches and its state agree, whatever the feed says.
TEST(JsonExport, TheFeedsStateAsItsWordsSayIt) {
  struct Case {
    bool finalized, ended, thawed;
    std::optional<int32_t> frozenAt;
    uint64_t pending;
    std::string state;
    std::string text;
  };
  // By these cases, finalized wins over every other flag. "frozen" needs a freeze time, pending
  // submissions, no thaw and no finalizing, even once ended. An ended feed with nothing pending,
  // or one that has thawed, reads "ended". Any other feed reads as running at its minute. A
  // nonzero pending count is added to the words in every state except running.
  const Case cases[] = {
      {true, true, true, 14400, 0, "finalized", "finalized"},
      {true, true, false, 14400, 3, "finalized", "finalized, 3 pending"},
      {false, true, false, 14400, 3, "frozen", "frozen at 4:00, 3 pending"},
      {false, false, false, 14400, 3, "frozen", "frozen at 4:00, 3 pending"},
      {false, true, true, 14400, 3, "ended", "ended, 3 pending"},
      {false, true, false, 14400, 0, "ended", "ended"},
      {false, false, false, std::nullopt, 0, "running", "minute 148 of 300"},
      {false, false, false, 14400, 0, "running", "minute 148 of 300"},
  };
  for (const Case& c : cases) {
    Contest contest = makeContest({"A"}, 1, {});
    contest.progress.known = true;
    contest.progress.finalized = c.finalized;
    contest.progress.ended = c.ended;
    contest.progress.thawed = c.thawed;
    contest.progress.frozenAt = c.frozenAt;
    contest.progress.pending = c.pending;
    // 8910 seconds, and the half minute is dropped, giving minute 148; "of 300" comes from
    // makeContest's default length of 18000 seconds.
    contest.progress.reached = 148 * 60 + 30;
    const FeedReach reach = feedReach(contest);
    EXPECT_EQ(reach.state, c.state) << c.text;
    EXPECT_EQ(reach.text, c.text);
    EXPECT_EQ(reach.reachedMinute, 148);
    EXPECT_EQ(reach.frozenAtMinute, c.frozenAt ? std::optional<int32_t>(240) : std::nullopt);
  }
  // makeContest leaves progress.known unset, so the reach is not known.
  EXPECT_FALSE(feedReach(makeContest({"A"}, 1, {})).known) << "a run log's";
}

TEST(JsonExport, StringsEscapedAndMadeUtf8) {
  struct Case {
    std::string text;
    std::string json;
  };
  // Each bad byte becomes one replacement character: the overlong pair gives two and the
  // surrogate's three bytes give three. A slash is not escaped, but DEL is.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
      {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {std::string("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"\x7f", "\"\\u007f\""},
      {"Ω東", "\"Ω東\""},
      {"\xff", "\"\xEF\xBF\xBD\""},
      {"a\xc3", "\"a\xEF\xBF\xBD\""},                                // cut short
      {"\xc0\xaf", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong
      {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      // Wherever the JSON goes, no character that a terminal or an editor acts on goes as it
      // is: C1 controls (U+0085, U+009B, which a terminal takes for ESC [), the bidirectional
      // controls, the line and paragraph separators.
      {"\xc2\x85\xc2\x9b", "\"\\u0085\\u009b\""},
      {"a\xe2\x80\xae"
       "b\xe2\x81\xa6\xd8\x9c",
       "\"a\\u202eb\\u2066\\u061c\""},
      {"\xe2\x80\xa8\xe2\x80\xa9", "\"\\u2028\\u2029\""},
      {"\xc2\xa0\xe2\x80\x8b", "\"\xc2\xa0\xe2\x80\x8b\""},  // no controls: as they are
  };
  for (const Case& c : cases) {
    std::string out;
    appendJsonString(out, c.text);
    EXPECT_EQ(out, c.json) << c.text;
  }
}

TEST(JsonExport, TitleAndNamesGoThroughTheEscaping) {
  // With no problems and a 60-second contest, lengthMinutes is 1. The title's newline, and the
  // name's control byte, invalid byte and quote, all pass through appendJsonString.
  const ContestAt at(makeContest({"Bad\x01\xff\"Name"}, 0, {}, 60, "T\nitle"));
  const std::string json = jsonOf(at);
  EXPECT_EQ(json.rfind("{\"title\":\"T\\nitle\",\"lengthMinutes\":1,", 0), 0u) << json;
  EXPECT_NE(json.find("\"team\":\"Bad\\u0001\xEF\xBF\xBD\\\"Name\""), std::string::npos) << json;
}

TEST(JsonExport, EmptyContest) {
  const ContestAt at(makeContest({}, 0, {}, 0, ""));
  // The empty title stays empty here; the arrays are written empty, and no progress part appears.
  EXPECT_EQ(jsonOf(at),
            "{\"title\":\"\",\"lengthMinutes\":0,\n\"moment\":{\"minute\":0,\"runs\":0},\n"
            "\"problems\":[],\n\"rows\":[]}\n");
}

}  // namespace
