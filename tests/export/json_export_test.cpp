#include "export/json_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "export_contest.h"

namespace {

std::string jsonOf(const ContestAt& at) {
  std::ostringstream out;
  writeJson(at.contest, *at.standings, out);
  return out.str();
}

TEST(JsonExport, TheWholeObject) {
  const ContestAt at(makeContest(
      {"Alpha", "Beta"}, 2,
      {{60, 1, 0, "OK"}, {100, 2, 0, "WA"}, {200, 2, 0, "OK"}, {300, 2, 1, "WA"}}, 7200, "Cup"));
  EXPECT_EQ(jsonOf(at),
            "{\"title\":\"Cup\",\"lengthMinutes\":120,\n"
            "\"moment\":{\"minute\":120,\"runs\":4},\n"
            "\"problems\":[{\"label\":\"A\"},{\"label\":\"B\"}],\n"
            "\"rows\":[\n"
            "{\"rank\":1,\"team\":\"Alpha\",\"solved\":1,\"penalty\":1,\"problems\":["
            "{\"solved\":true,\"minute\":1,\"rejections\":0,\"firstToSolve\":true},"
            "{\"solved\":false,\"minute\":null,\"rejections\":0,\"firstToSolve\":false}]},\n"
            "{\"rank\":2,\"team\":\"Beta\",\"solved\":1,\"penalty\":24,\"problems\":["
            "{\"solved\":true,\"minute\":4,\"rejections\":1,\"firstToSolve\":false},"
            "{\"solved\":false,\"minute\":null,\"rejections\":1,\"firstToSolve\":false}]}]}\n");
}

TEST(JsonExport, StringsEscapedAndMadeUtf8) {
  struct Case {
    std::string text;
    std::string json;
  };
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
  const ContestAt at(makeContest({"Bad\x01\xff\"Name"}, 0, {}, 60, "T\nitle"));
  const std::string json = jsonOf(at);
  EXPECT_EQ(json.rfind("{\"title\":\"T\\nitle\",\"lengthMinutes\":1,", 0), 0u) << json;
  EXPECT_NE(json.find("\"team\":\"Bad\\u0001\xEF\xBF\xBD\\\"Name\""), std::string::npos) << json;
}

TEST(JsonExport, EmptyContest) {
  const ContestAt at(makeContest({}, 0, {}, 0, ""));
  EXPECT_EQ(jsonOf(at),
            "{\"title\":\"\",\"lengthMinutes\":0,\n\"moment\":{\"minute\":0,\"runs\":0},\n"
            "\"problems\":[],\n\"rows\":[]}\n");
}

}  // namespace
