/*
 * Tests the loading of a contest from a feed of JSON event lines and checks the result by
 * rendering it as text. Small helpers build event lines around a shared prelude. Each case loads
 * its feed with loadFeedText, often at several block sizes, so that where a block cuts a line
 * cannot change the result. Other tests check refusals through LoadError, the memory budget
 * through MemoryBudgetExceeded, the parser's scratch bound, line order in large feeds, damaged
 * input, and the groups, organisations, awards and progress a feed carries.
 */
#include "input/feed_loader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "input/feed_line_parser.h"
#include "standings/standings.h"

namespace {

// The limit used wherever a test is not about memory, so that no load is refused for its size.
constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

// A contest with two problems (given out of order), two teams and the usual judgement
// types; the cases add their lines after it.
const std::string kPrelude =
    R"({"type":"contest","id":"c1","data":{"id":"c1","formal_name":"Spring Cup","name":"spring",)"
    R"("duration":"5:00:00","scoreboard_freeze_duration":"1:00:00","penalty_time":20}})"
    "\n"
    R"({"type":"judgement-types","id":null,"data":[{"id":"AC","solved":true,"penalty":false},)"
    R"({"id":"WA","solved":false,"penalty":true},{"id":"CE","solved":false,"penalty":false}]})"
    "\n"
    R"({"type":"problems","id":"pb","data":{"id":"pb","label":"B","ordinal":2}})"
    "\n"
    R"({"type":"problems","id":"pa","data":{"id":"pa","label":"A","ordinal":1}})"
    "\n"
    R"({"type":"teams","id":"t1","data":{"id":"t1","name":"Alpha"}})"
    "\n"
    R"({"type":"teams","id":"t2","data":{"id":"t2","name":"Beta"}})"
    "\n";

// Builds one submission event line with every value quoted, so the contest time always arrives as
// text. The trailing newline lets these lines be concatenated directly into a feed.
std::string submission(const std::string& id, const std::string& team, const std::string& problem,
                       const std::string& time) {
  return R"({"type":"submissions","id":")" + id + R"(","data":{"id":")" + id + R"(","team_id":")" +
         team + R"(","problem_id":")" + problem + R"(","contest_time":")" + time + "\"}}\n";
}

// Filler submission: team t1, problem A, one minute in. Only the id varies, so only the number of
// such lines matters.
std::string submissionLine(int i) {
  return submission("s" + std::to_string(i), "t1", "pa", "0:01:00");
}

// Builds one judgement event line. `extra` is spliced in right after the type member, so it must
// begin with a comma, for example `,"current":false`.
std::string judgement(const std::string& id, const std::string& submissionId,
                      const std::string& type, const std::string& extra = "") {
  // The word null is written bare, giving a judgement with no type, which shows as pending; any
  // other type is quoted as text.
  return R"({"type":"judgements","id":")" + id + R"(","data":{"id":")" + id +
         R"(","submission_id":")" + submissionId + R"(","judgement_type_id":)" +
         (type == "null" ? type : "\"" + type + "\"") + extra + "}}\n";
}

// The contest as lines of text, so that a case names only the lines it is about.
std::vector<std::string> describe(const LoadedContest& loaded) {
  const Contest& c = loaded.contest;
  std::vector<std::string> lines;
  // The title comes from contestName. For kPrelude the cases expect the formal name "Spring Cup"
  // here rather than the short name "spring".
  lines.push_back("title " + c.contestName);
  lines.push_back("duration " + std::to_string(c.contestDuration));
  lines.push_back("penalty " + std::to_string(c.scoring.penaltyPerRejection));
  // The freeze is the contest time at which the board freezes, if there is one. For kPrelude that
  // is 18000 − 3600 = 14400 seconds.
  lines.push_back("freeze " + (c.freezeTime ? std::to_string(*c.freezeTime) : std::string("none")));
  std::string problems = "problems";
  for (const std::string& label : c.problemLabels) problems += " " + label;
  lines.push_back(problems);
  std::string teams = "teams";
  for (const auto& team : c.teams) teams += " " + team.name;
  lines.push_back(teams);
  // Each run as time:team/problem/verdict, "?" for a team or problem that is none of the
  // contest's, the verdict's flags after it (+ solved, - penalty).
  std::string runs = "runs";
  for (const auto& run : c.runs) {
    // The team is found by userId alone. A run matching no team on the board, such as one of a
    // hidden or unknown team, shows "?"; if several teams matched, the last one would be shown.
    std::string team = "?";
    for (const auto& t : c.teams) {
      if (t.userId == run.userId) team = t.name;
    }
    // Range-checked so that a run to a problem the contest lacks shows "?" instead of reading past
    // problemLabels.
    const std::string problem =
        run.problem >= 0 && run.problem < c.problemCount ? c.problemLabels[run.problem] : "?";
    // "!" marks a verdict index outside the contest's verdict table, which the damaged-feed test
    // requires never to appear.
    std::string verdict = "!";
    if (run.verdict < c.verdicts.size()) {
      const Verdict& v = c.verdicts[run.verdict];
      // Empty verdict text reads as pending: a submission with no judgement, or one judged with a
      // null type.
      verdict = v.text.empty() ? "pending" : v.text;
      if (v.solved) verdict += "+";
      if (v.penalty) verdict += "-";
    }
    // For example, Beta's run on B at 60 seconds, judged WA with penalty, reads "60:Beta/B/WA-".
    runs += " " + std::to_string(run.time) + ":" + team + "/" + problem + "/" + verdict;
  }
  lines.push_back(runs);
  std::string warnings = "warnings";
  // Each warning is bracketed so that a case can match the whole warnings line; a line of just
  // "warnings" means the load gave none.
  for (const std::string& warning : loaded.report.warnings) warnings += " [" + warning + "]";
  lines.push_back(warnings);
  return lines;
}

// Joins a description for a failure message, one line each.
std::string joined(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << line << "\n";
  return out.str();
}

// One table-driven case. Its name also becomes the gtest name, and `feed` is the whole feed text.
struct FeedCase {
  const char* name;
  std::string feed;
  // Lines that the description must hold, each whole.
  std::vector<std::string> expected;
};

const std::vector<FeedCase>& feedCases() {
  // A function-local static, built once. The parameter range, the name generator and every test
  // instance index the same vector, so case indices stay stable.
  static const std::vector<FeedCase> cases = {
      {"prelude alone",
       kPrelude,
       {"title Spring Cup", "duration 18000", "penalty 20", "freeze 14400", "problems A B",
        "teams Alpha Beta", "runs", "warnings"}},
      {"submissions ordered by time, ties in the order they came",
       kPrelude + submission("s1", "t1", "pa", "0:02:00") +
           submission("s2", "t2", "pb", "0:01:00") + submission("s3", "t2", "pa", "0:02:00") +
           judgement("j1", "s1", "AC") + judgement("j2", "s2", "WA") + judgement("j3", "s3", "CE"),
       {"runs 60:Beta/B/WA- 120:Alpha/A/AC+ 120:Beta/A/CE", "warnings"}},
      {"the older shape, with op and the contest as a collection",
       R"({"type":"contests","id":"e1","op":"create","data":{"id":"c","name":"Old Cup","duration":"1:00:00"}})"
       "\n"
       R"({"type":"judgement-types","id":"e2","op":"create","data":{"id":"AC","solved":true}})"
       "\n"
       R"({"type":"problems","id":"e3","op":"create","data":{"id":"p","label":"P","ordinal":0}})"
       "\n"
       R"({"type":"teams","id":"e4","op":"create","data":{"id":"t","name":"Gamma"}})"
       "\n"
       R"({"type":"teams","id":"e5","op":"update","data":{"id":"t","name":"Delta"}})"
       "\n"
       R"({"type":"submissions","id":"e6","op":"create","data":{"id":"s","team_id":"t","problem_id":"p","contest_time":"0:10:00"}})"
       "\n"
       R"({"type":"judgements","id":"e7","op":"create","data":{"id":"j","submission_id":"s","judgement_type_id":"AC"}})"
       "\n"
       R"({"type":"teams","id":"e8","op":"create","data":{"id":"u","name":"Epsilon"}})"
       "\n"
       R"({"type":"teams","id":"e9","op":"delete","data":{"id":"u"}})"
       "\n",
       {"title Old Cup", "duration 3600", "problems P", "teams Delta", "runs 600:Delta/P/AC+"}},
      {"data null deletes the object",
       kPrelude +
           R"({"type":"teams","id":"t1","data":null})"
           "\n" +
           submission("s1", "t1", "pa", "0:01:00") + judgement("j1", "s1", "AC") +
           submission("s2", "t2", "pa", "0:02:00") +
           R"({"type":"submissions","id":"s2","data":null})"
           "\n",
       {"teams Beta", "runs 60:?/A/AC+"}},
      {"id null with an array replaces the whole collection",
       kPrelude +
           R"({"type":"teams","id":null,"data":[{"id":"t3","name":"Gamma"},{"id":"t1","name":"Alpha 2"},{"name":"no id"}]})"
           "\n",
       {"teams Alpha 2 Gamma"}},
      {"only the objects of the data array are objects of the collection",
       kPrelude +
           R"({"type":"teams","id":null,"data":[{"id":"t3","name":"Gamma","x":{"id":"no"}},[{"id":"no"}]],"token":{"a":{"id":"no"}}})"
           "\n",
       {"teams Gamma"}},
      {"an object deleted and set again is back",
       kPrelude +
           R"({"type":"teams","id":null,"data":[]})"
           "\n" +
           R"({"type":"teams","id":"t2","data":{"id":"t2","name":"Beta again"}})"
           "\n",
       {"teams Beta again"}},
      {"a rejudge: the old judgement no longer current",
       kPrelude + submission("s1", "t1", "pa", "0:01:00") + judgement("j1", "s1", "AC") +
           judgement("j1", "s1", "AC", R"(,"current":false)") +
           judgement("j2", "s1", "WA", R"(,"current":true)"),
       {"runs 60:Alpha/A/WA-"}},
      {"judgements taken back in turn: each time the one set last of the rest counts",
       kPrelude + submission("s1", "t1", "pa", "0:01:00") + judgement("j1", "s1", "AC") +
           judgement("j2", "s1", "WA") + judgement("j3", "s1", "CE") +
           judgement("j3", "s1", "CE", R"(,"current":false)") +
           judgement("j9", "s1", "WA", R"(,"current":false)") +
           R"({"type":"judgements","id":"j2","data":null})"
           "\n",
       {"runs 60:Alpha/A/AC+"}},
      {"a judgement taken back, then a new one: the new one counts",
       kPrelude + submission("s1", "t1", "pa", "0:01:00") + judgement("j1", "s1", "WA") +
           judgement("j2", "s1", "AC") + judgement("j2", "s1", "AC", R"(,"current":false)") +
           judgement("j3", "s1", "CE") + judgement("j1", "s1", "WA"),
       {"runs 60:Alpha/A/WA-"}},
      {"a judgement moved to another submission: the one it judged falls back",
       kPrelude + submission("s1", "t1", "pa", "0:01:00") + submission("s2", "t2", "pb", "0:02:00") +
           judgement("j1", "s1", "WA") + judgement("j2", "s2", "WA") + judgement("j3", "s2", "AC") +
           judgement("j3", "s1", "CE"),
       {"runs 60:Alpha/A/CE 120:Beta/B/WA-"}},
      {"of two current judgements the later one counts",
       kPrelude + submission("s1", "t1", "pa", "0:01:00") + judgement("j2", "s1", "WA") +
           judgement("j1", "s1", "AC"),
       {"runs 60:Alpha/A/AC+"}},
      {"a judgement before its submission",
       kPrelude + judgement("j1", "s1", "AC") + submission("s1", "t2", "pb", "1:00:00"),
       {"runs 3600:Beta/B/AC+", "warnings"}},
      {"a hidden team is left out and its submissions match no team",
       kPrelude +
           R"({"type":"teams","id":"t2","data":{"id":"t2","name":"Beta","hidden":true}})"
           "\n" +
           submission("s1", "t2", "pa", "0:01:00") + judgement("j1", "s1", "AC"),
       {"teams Alpha", "runs 60:?/A/AC+"}},
      {"display_name before name",
       kPrelude +
           R"({"type":"teams","id":"t1","data":{"id":"t1","name":"alpha-internal","display_name":"Alpha Shown"}})"
           "\n" +
           R"({"type":"teams","id":"t2","data":{"id":"t2","name":"Beta","display_name":null}})"
           "\n",
       {"teams Alpha Shown Beta"}},
      {"penalty_time as a number",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"2:00:00","penalty_time":15}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})"
       "\n",
       {"title N", "penalty 15", "freeze none"}},
      {"penalty_time as a time",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"2:00:00","penalty_time":"0:10:00"}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})"
       "\n",
       {"penalty 10"}},
      {"penalty_time absent: 20",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"2:00:00","penalty_time":null}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})"
       "\n",
       {"penalty 20", "warnings"}},
      {"penalty_time not readable: 20, and a warning that quotes it",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"2:00:00","penalty_time":"soon"}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})"
       "\n",
       {"penalty 20", "warnings [penalty_time \"soon\" is not usable; 20 is used]"}},
      {"penalty_time negative: 20, and a warning",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"2:00:00","penalty_time":-5}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})"
       "\n",
       {"penalty 20", "warnings [penalty_time -5 is not usable; 20 is used]"}},
      {"penalty_time beyond 32 bits: 20, and a warning",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"2:00:00","penalty_time":4294967316}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})"
       "\n",
       {"penalty 20", "warnings [penalty_time 4294967316 is not usable; 20 is used]"}},
      {"penalty_time as a negative time: 20, and a warning",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"2:00:00","penalty_time":"-0:20:00"}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})"
       "\n",
       {"penalty 20", "warnings [penalty_time \"-0:20:00\" is not usable; 20 is used]"}},
      {"a freeze longer than the contest: the board freezes before the start",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"1:00:00","scoreboard_freeze_duration":"1:30:00"}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})"
       "\n",
       {"duration 3600", "freeze -1800", "warnings"}},
      {"scoreboard_freeze_duration not usable: no freeze, and a warning",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"1:00:00","scoreboard_freeze_duration":"-0:10:00"}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})"
       "\n",
       {"freeze none",
        "warnings [scoreboard_freeze_duration \"-0:10:00\" is not usable; the board has no "
        "freeze]"}},
      {"a number beyond a double's range in a member no one reads",
       R"({"type":"contest","id":"c","x":1e400,"data":{"name":"Big","duration":"1:00:00","y":[1E+999,-1e400,2],"z":1)" +
           std::string(400, '0') +
           R"(}})"
           "\n"
           R"({"type":"problems","id":"p","data":{"id":"p","label":"P","score":1e309}})"
           "\n"
           R"({"type":"teams","id":null,"data":[{"id":"t1","name":"A","rating":9e999},{"id":2e400,"name":"B\"1e999"}]})"
           "\n",
       {"title Big", "duration 3600", "problems P", "teams A B\"1e999", "warnings"}},
      {"a number beyond a double's range where one is read: not usable, and said so",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"1:00:00","penalty_time":1e400}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p","label":"P","ordinal":1e999}})"
       "\n"
       R"({"type":"problems","id":"q","data":{"id":"q","label":"Q","ordinal":1}})"
       "\n",
       {"penalty 20", "problems Q P", "warnings [penalty_time 1e400 is not usable; 20 is used]"}},
      {"each form of relative time, rounded down",
       kPrelude + submission("s1", "t1", "pa", "01:00:00") +
           submission("s2", "t1", "pa", "1:23:45.678") +
           submission("s3", "t1", "pa", "-0:00:10.000") +
           submission("s4", "t1", "pa", "-0:00:10.500") +
           submission("s5", "t1", "pa", "0000:00:01.999") + judgement("j1", "s1", "WA") +
           judgement("j2", "s2", "WA") + judgement("j3", "s3", "WA") + judgement("j4", "s4", "WA") +
           judgement("j5", "s5", "WA"),
       {"runs -11:Alpha/A/WA- -10:Alpha/A/WA- 1:Alpha/A/WA- 3600:Alpha/A/WA- 5025:Alpha/A/WA-"}},
      {"a submission without a readable time is left out",
       kPrelude + submission("s1", "t1", "pa", "1:2:3") + judgement("j1", "s1", "AC"),
       {"runs", "warnings [1 submission has no contest time and is left out]"}},
      {"submissions of an unknown team and to an unknown problem",
       kPrelude + submission("s1", "t9", "pa", "0:01:00") +
           submission("s2", "t1", "pz", "0:02:00") + judgement("j1", "s1", "AC") +
           judgement("j2", "s2", "AC"),
       {"teams Alpha Beta", "runs 60:?/A/AC+ 120:Alpha/?/AC+"}},
      {"a judgement type the feed does not define: no flags",
       kPrelude + submission("s1", "t1", "pa", "0:01:00") + judgement("j1", "s1", "XX"),
       {"runs 60:Alpha/A/XX"}},
      {"pending submissions: no judgement, or one still without a type",
       kPrelude + submission("s1", "t1", "pa", "0:01:00") +
           submission("s2", "t2", "pa", "0:02:00") + judgement("j2", "s2", "null"),
       {"runs 60:Alpha/A/pending 120:Beta/A/pending",
        "warnings [2 submissions have no judgement]"}},
      {"lines ending in CR LF, and blank lines as keep-alives",
       "\r\n" +
           std::string(
               R"({"type":"contest","id":"c","data":{"name":"CRLF","duration":"1:00:00"}})") +
           "\r\n\r\n   \r\n" + R"({"type":"problems","id":"p","data":{"id":"p","label":"P"}})" +
           "\r\n",
       {"title CRLF", "problems P", "warnings"}},
      {"a byte order mark", "\xEF\xBB\xBF" + kPrelude, {"title Spring Cup", "warnings"}},
      {"broken lines are passed over and counted",
       kPrelude + "{\"type\":\"teams\",\"id\":\"t3\"\n" + "[1,2]\n" + "\"text\"\n" +
           R"({"type":"teams","id":"t3","data":{"id":"t3","name":"Gamma"}} trailing)"
           "\n" +
           R"({"type":"teams","id":"t4","data":{"id":"t4","name":"Delta"}})",
       {"teams Alpha Beta Delta", "warnings [4 lines could not be read (first: line 7)]"}},
      {"a single broken line",
       kPrelude + "{oops}\n",
       {"warnings [1 line could not be read (line 7)]"}},
      {"a NUL byte in a line breaks it",
       kPrelude + std::string(R"({"type":"teams","id":"t3","data":{"id":"t3","name":"Gamma"}})") +
           std::string(1, '\0') + "x\n",
       {"teams Alpha Beta", "warnings [1 line could not be read (line 7)]"}},
      {"unknown types and members, the state, tokens and nesting are passed over",
       kPrelude +
           R"({"type":"awards","id":"a","data":{"id":"a"}})"
           "\n" +
           R"({"type":"state","id":null,"data":{"ended":null}})"
           "\n" +
           R"({"token":"x1","type":"teams","id":"t3","data":{"extra":{"name":"inner"},"name":"Gamma","id":"t3"}})"
           "\n" +
           R"({"data":{"id":"t4","name":"Delta"},"id":"t4","type":"teams"})"
           "\n",
       {"teams Alpha Beta Gamma Delta", "warnings"}},
      {"problems without an ordinal go last; one without a label is headed by its id",
       kPrelude +
           R"({"type":"problems","id":"pz","data":{"id":"pz"}})"
           "\n" +
           R"({"type":"problems","id":"p0","data":{"id":"p0","label":"Z","ordinal":0}})"
           "\n",
       {"problems Z A B pz"}},
      {"numbers as ids",
       kPrelude +
           R"({"type":"teams","id":"7","data":{"id":7,"name":"Seven"}})"
           "\n" +
           R"({"type":"submissions","id":"1","data":{"id":"1","team_id":7,"problem_id":"pa","contest_time":"0:00:05"}})"
           "\n" +
           judgement("j", "1", "AC"),
       {"runs 5:Seven/A/AC+"}},
  };
  return cases;
}

// Each instance takes one index into feedCases() as its parameter.
class FeedLoaderCases : public ::testing::TestWithParam<std::size_t> {};

// The same description must come out whether a line sits in one block or is split across many.
TEST_P(FeedLoaderCases, GivesTheExpectedContestAtEveryBlockSize) {
  const FeedCase& c = feedCases()[GetParam()];
  // Blocks of 7 and 64 bytes cut most lines mid-token, and sometimes mid-escape or mid-CR LF;
  // kFeedBlockBytes is tried as the third size.
  for (const std::size_t block : {std::size_t{7}, std::size_t{64}, kFeedBlockBytes}) {
    SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
    const LoadedContest loaded = loadFeedText(c.feed, MemoryBudget(kNoLimit), "feed", block);
    const std::vector<std::string> lines = describe(loaded);
    for (const std::string& line : c.expected) {
      bool found = false;
      // A line counts as found only if it equals a description line whole, so "teams Alpha" would
      // not match "teams Alpha Beta".
      for (const std::string& have : lines) found = found || have == line;
      EXPECT_TRUE(found) << "missing: " << line << "\nin:\n" << joined(lines);
    }
    // These hold for every feed, whatever its content. Verdicts score by their solved and penalty
    // flags, ties break on last acceptance, no per-test results are reported, and the report is
    // complete.
    EXPECT_EQ(loaded.contest.scoring.verdictsBy, ScoringRules::VerdictsBy::kFlags);
    EXPECT_TRUE(loaded.contest.scoring.tieOnLastAcceptance);
    EXPECT_FALSE(loaded.contest.reportsTests);
    EXPECT_TRUE(loaded.report.complete);
  }
}

// One test per case index. The lambda turns each case's name into a test name.
INSTANTIATE_TEST_SUITE_P(Feeds, FeedLoaderCases,
                         ::testing::Range<std::size_t>(0, feedCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           std::string name;
                           for (const char ch : std::string(feedCases()[info.param].name)) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other byte becomes '_'. The cast to unsigned char keeps isalnum
                             // defined for bytes above 127.
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

// A feed that must be refused, with the full message it must give, path included.
struct RefusedCase {
  const char* name;
  std::string feed;
  std::string message;
};

// Every refusal below starts with "feed", the path loadFeedText uses when none is given. The
// 32-bit case: "596524:00:00" is 596,524 × 3600 = 2,147,486,400 seconds, just past 2,147,483,647,
// the largest signed 32-bit value.
TEST(FeedLoader, RefusesAFeedWithoutContestOrProblems) {
  const std::vector<RefusedCase> cases = {
      {"empty", "", "feed: not a contest feed: no contest object"},
      {"run log", "<?xml version=\"1.0\"?>\n<contest/>\n",
       "feed: not a contest feed: no contest object"},
      {"no contest",
       R"({"type":"problems","id":"p","data":{"id":"p"}})"
       "\n",
       "feed: not a contest feed: no contest object"},
      {"contest deleted",
       kPrelude + R"({"type":"contest","id":"c1","data":null})"
                  "\n",
       "feed: not a contest feed: no contest object"},
      {"no problems",
       R"({"type":"contest","id":"c","data":{"name":"N"}})"
       "\n",
       "feed: not a contest feed: no problems"},
      {"problems all deleted",
       kPrelude + R"({"type":"problems","id":null,"data":[]})"
                  "\n",
       "feed: not a contest feed: no problems"},
      {"no duration",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":null}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p"}})"
       "\n",
       "feed: not a contest feed: the contest has no duration"},
      {"a negative duration",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"-5:00:00"}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p"}})"
       "\n",
       "feed: duration \"-5:00:00\" is not usable: the contest's length must be a time from "
       "0:00:00 on"},
      {"a duration beyond 32 bits of seconds",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":"596524:00:00"}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p"}})"
       "\n",
       "feed: duration \"596524:00:00\" is not usable: the contest's length must be a time "
       "from 0:00:00 on"},
      {"a duration as a number",
       R"({"type":"contest","id":"c","data":{"name":"N","duration":18000}})"
       "\n"
       R"({"type":"problems","id":"p","data":{"id":"p"}})"
       "\n",
       "feed: duration 18000 is not usable: the contest's length must be a time from 0:00:00 "
       "on"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only LoadError is caught. Any other exception fails the case, and so does a load that
    // returns, through ADD_FAILURE.
    try {
      loadFeedText(c.feed, MemoryBudget(kNoLimit));
      ADD_FAILURE() << "no error";
    } catch (const LoadError& error) {
      // what() excludes the path, so the path and ": " are put back in front before comparing with
      // the expected message.
      EXPECT_EQ(error.path() + ": " + error.what(), c.message);
      // Every refusal here carries exit status 2.
      EXPECT_EQ(error.exitStatus(), 2);
    }
  }
}

// A path that cannot be opened gives kCannotRead, keeps the path exactly as given, and has the
// same exit status as a refused feed.
TEST(FeedLoader, AMissingFileCannotBeRead) {
  try {
    loadFeed("no/such/feed.ndjson", MemoryBudget(kNoLimit));
    ADD_FAILURE() << "no error";
  } catch (const LoadError& error) {
    EXPECT_EQ(error.kind(), LoadError::Kind::kCannotRead);
    EXPECT_EQ(error.path(), "no/such/feed.ndjson") << error.what();
    EXPECT_EQ(error.exitStatus(), 2);
  }
}

// A few kilobytes that ask for millions of cells.
TEST(FeedLoader, RefusesAContestBeyondTheBudget) {
  // A few kilobytes of text that ask for 3000 problems by 3000 teams, that is 9 million cells. The
  // feed is refused under 16 MiB but loads under 1 GiB, so it is the size of the board that is
  // refused.
  std::string feed = R"({"type":"contest","id":"c","data":{"name":"Bomb","duration":"5:00:00"}})"
                     "\n";
  std::string problems = R"({"type":"problems","id":null,"data":[)";
  std::string teams = R"({"type":"teams","id":null,"data":[)";
  for (int i = 0; i < 3000; ++i) {
    // The first object has no leading comma; each id is its loop index as text.
    problems += (i ? ",{\"id\":\"" : "{\"id\":\"") + std::to_string(i) + "\"}";
    teams += (i ? ",{\"id\":\"" : "{\"id\":\"") + std::to_string(i) + "\"}";
  }
  feed += problems + "]}\n" + teams + "]}\n";
  EXPECT_THROW(loadFeedText(feed, MemoryBudget(16 << 20)), MemoryBudgetExceeded);
  EXPECT_NO_THROW(loadFeedText(feed, MemoryBudget(uint64_t{1} << 30)));
}

// Each team and problem is counted at what the standings take for it: a feed of 1.5 MB
// asking for 50,000 teams and 1,000 problems (763 MiB of cells) is refused under 512 MiB,
// where it was counted at 9 bytes a cell and taken, to peak at 781 MiB.
TEST(FeedLoader, CountsEachCellAsTheStandingsTakeIt) {
  // If a Cell grew past kStandingsCellBytes, the budget would undercount the board, so the build
  // fails instead.
  static_assert(sizeof(Cell) <= kStandingsCellBytes, "the budget must count a whole cell");
  std::string feed = R"({"type":"contest","id":"c","data":{"name":"Wide","duration":"5:00:00"}})"
                     "\n";
  std::string problems = R"({"type":"problems","id":null,"data":[)";
  for (int i = 0; i < 1000; ++i)
    problems += (i ? ",{\"id\":\"p" : "{\"id\":\"p") + std::to_string(i) + "\"}";
  std::string teams = R"({"type":"teams","id":null,"data":[)";
  // Team ids here are bare numbers, which the loader takes as ids, as the numbers-as-ids case also
  // shows.
  for (int i = 0; i < 50000; ++i) teams += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + "}";
  feed += problems + "]}\n" + teams + "]}\n";
  try {
    loadFeedText(feed, MemoryBudget(uint64_t{512} << 20));
    ADD_FAILURE() << "a contest of 763 MiB of cells was taken under 512 MiB";
  } catch (const MemoryBudgetExceeded& error) {
    // The message names the limit in MiB and which part of the contest went over it.
    EXPECT_EQ(std::string(error.what()),
              "the contest would need more memory than the 512 MiB allowed (cells)");
  }
  const LoadedContest loaded = loadFeedText(feed, MemoryBudget(uint64_t{1} << 30));
  EXPECT_EQ(loaded.contest.teams.size(), 50000u);
  // 50,000 teams by 1,000 problems is 50 million cells, all counted in memoryTaken at no less than
  // a Cell each.
  EXPECT_GE(loaded.memoryTaken, uint64_t{50000} * 1000 * sizeof(Cell));
}

// What parsing a block holds is bounded by what it holds: the events of a line of tiny
// objects are counted in the budget before they are made, and given back after.
TEST(FeedLoader, CountsTheEventsOfALineOfTinyObjects) {
  // 200,000 copies of one tiny object in a single line, every one with id 1.
  std::string line = R"({"type":"teams","id":null,"data":[)";
  for (int i = 0; i < 200000; ++i) line += i ? R"(,{"id":1})" : R"({"id":1})";
  line += "]}\n";
  const std::string feed = kPrelude + line;
  const FeedParseScratch scratch = feedParseScratch(line.data(), line.data() + line.size());
  // About 22 bytes a byte, where an ordinary line holds 3.
  EXPECT_GT(scratch.bytes(), 20 * line.size());
  // A budget of only the scratch is refused, while 16 MiB more lets the same feed load.
  EXPECT_THROW(loadFeedText(feed, MemoryBudget(scratch.bytes())), MemoryBudgetExceeded);
  const MemoryBudget room(scratch.bytes() + (16 << 20));
  const LoadedContest loaded = loadFeedText(feed, room);
  // The id-null array replaces Alpha and Beta, and every object has id 1, so exactly one team
  // remains.
  EXPECT_EQ(loaded.contest.teams.size(), 1u);
  // Given back: the contest holds none of it.
  EXPECT_LT(loaded.memoryTaken, scratch.bytes() / 4);
}

// A block's events never outgrow the room counted for them, and the room goes back.
TEST(FeedLineParser, HoldsNoMoreThanItsScratch) {
  std::string block = kPrelude + R"({"type":"teams","id":null,"data":[)";
  for (int i = 0; i < 5000; ++i)
    block += i ? R"(,{"id":)" + std::to_string(i) + "}" : R"({"id":0})";
  block += "]}\n";
  for (int i = 0; i < 100; ++i) block += submissionLine(i);
  // The parser reads up to 16 bytes past `end`. They are appended as zeros here and kept out of
  // `end`.
  block.append(16, '\0');
  char* begin = block.data();
  char* end = begin + block.size() - 16;
  const FeedParseScratch scratch = feedParseScratch(begin, end);
  FeedLineParser parser;
  FeedBatch batch;
  parser.parse(begin, end, scratch, batch);
  // Nine events come from the prelude's six lines, 5001 from the line of 5000 teams, and one from
  // each of the 100 submission lines.
  EXPECT_EQ(batch.events.size(), 9 + 5001 + 100u);
  // Capacity, not just size, is checked, so the events must never have been regrown past the
  // counted objects.
  EXPECT_LE(batch.events.capacity(), scratch.objects);
  batch.release();
  // release() must free the storage, not just clear it, so the capacity falls to zero.
  EXPECT_EQ(batch.events.capacity(), 0u);
}

TEST(FeedLoader, RefusesALineLongerThanTheBudget) {
  // A single team line carrying a 4 MiB name.
  const std::string feed = kPrelude + R"({"type":"teams","id":"t","data":{"name":")" +
                           std::string(4 << 20, 'x') + "\"}}\n";
  // Read 4096 bytes at a time under an 8 MiB budget, the long line ends in MemoryBudgetExceeded,
  // not in a broken-line warning.
  EXPECT_THROW(loadFeedText(feed, MemoryBudget(8 << 20), "feed", 4096), MemoryBudgetExceeded);
}

// Lines nested deeper than any event are refused without going deeper (a parse by
// recursion would exhaust the stack); nesting as deep as an event may go is read.
TEST(FeedLoader, RefusesLinesOfDeepNesting) {
  // 200,000 nested arrays, all closed, and 200,000 braces never closed: both must be reported as
  // unreadable lines. The team whose member is nested 50 deep must still load.
  const std::string deep = "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}\n";
  const std::string unclosed = "{\"a\":" + std::string(200000, '{') + "\n";
  const std::string nested = R"({"type":"teams","id":"t5","data":{"id":"t5","name":"Deep","x":)" +
                             std::string(50, '[') + std::string(50, ']') + "}}\n";
  const LoadedContest loaded =
      loadFeedText(kPrelude + deep + unclosed + nested, MemoryBudget(kNoLimit));
  EXPECT_EQ(loaded.report.warnings,
            std::vector<std::string>{"2 lines could not be read (first: line 7)"});
  // Alpha and Beta from the prelude, then the new team t5 last.
  ASSERT_EQ(loaded.contest.teams.size(), 3u);
  EXPECT_EQ(loaded.contest.teams[2].name, "Deep");
}

// Large enough for the lines to be parsed on two threads: the events still apply in the
// order of the lines, and a broken line is found by its number.
TEST(FeedLoader, ALargeFeedIsReadInOrder) {
  std::string feed = kPrelude;
  const int kSubmissions = 20000;
  // Times run from "0:00:00.0" to "0:00:00.999", which all round down to second 0, so order among
  // the runs rests on arrival alone.
  for (int i = 0; i < kSubmissions; ++i) {
    const std::string id = std::to_string(i);
    // Every submission is first judged WA, then AC: the last event must win.
    feed += submission(id, i % 2 ? "t1" : "t2", "pa", "0:00:00." + std::to_string(i % 1000)) +
            judgement(id, id, "WA") + judgement(id, id, "AC");
    // The line after the three lines of submission 10000 is not JSON.
    if (i == kSubmissions / 2) feed += "not json\n";
  }
  for (const std::size_t block : {std::size_t{4096}, std::size_t{300000}, kFeedBlockBytes}) {
    const LoadedContest loaded = loadFeedText(feed, MemoryBudget(kNoLimit), "feed", block);
    ASSERT_EQ(loaded.contest.runs.size(), static_cast<std::size_t>(kSubmissions));
    for (const auto& run : loaded.contest.runs) {
      ASSERT_EQ(loaded.contest.verdicts[run.verdict].text, "AC");
    }
    // All at second 0: in the order they came, alternating teams.
    EXPECT_EQ(loaded.contest.runs[0].userId, loaded.contest.teams[1].userId);
    EXPECT_EQ(loaded.contest.runs[1].userId, loaded.contest.teams[0].userId);
    // Six prelude lines plus three for each of submissions 0 to 10000 make 30009 lines, so the
    // broken line is number 30010.
    const std::string broken = std::to_string(6 + 3 * (kSubmissions / 2 + 1) + 1);
    EXPECT_EQ(loaded.report.warnings,
              std::vector<std::string>{"1 line could not be read (line " + broken + ")"});
  }
}

}  // namespace

namespace {

// Damaged copies of a small feed (bytes changed, dropped, doubled; cut short) are read or
// refused with a message, never more: run under the sanitizers, any stray access shows.
TEST(FeedLoader, DamagedFeedsAreReadOrRefused) {
  std::string feed = kPrelude +
                     R"({"type":"teams","id":null,"data":[{"id":"t3","name":"G"},{"id":"t4"}]})"
                     "\n";
  // Twelve submissions by t1 or t3 on either problem, half a second past a minute. Every fourth
  // judgement (i = 0, 4, 8) is WA, and i = 0, 5 and 10 are marked not current.
  for (int i = 0; i < 12; ++i) {
    const std::string id = std::to_string(i);
    feed += submission(id, i % 3 ? "t1" : "t3", i % 2 ? "pa" : "pb",
                       "0:0" + std::to_string(i % 10) + ":00.5") +
            judgement(id, id, i % 4 ? "AC" : "WA", i % 5 ? "" : R"(,"current":false)");
  }
  // A fixed seed gives the same damage on every run, so a failing round can be repeated.
  uint32_t state = 12345;
  const auto next = [&state] {
    // One step of a linear congruential generator. The low 8 bits, which repeat soonest, are
    // dropped.
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  // Replacement bytes come from this set; sizeof counts its terminating NUL, hence the − 1.
  const char kBytes[] = "{}[]\":,\\0123456789 \r\n\xEF\xBB\xBF-.eEtrufalsn";
  for (int round = 0; round < 400; ++round) {
    std::string damaged = feed;
    const int changes = 1 + static_cast<int>(next() % 8);
    // Stops once the text is empty, because every change takes a modulus of its size.
    for (int c = 0; c < changes && !damaged.empty(); ++c) {
      const std::size_t at = next() % damaged.size();
      switch (next() % 4) {
        case 0:
          damaged[at] = kBytes[next() % (sizeof kBytes - 1)];
          break;
        case 1:
          // Drops 1 to 40 bytes; erase clamps the count at the end of the string.
          damaged.erase(at, 1 + next() % 40);
          break;
        case 2:
          // Inserts a copy of up to 199 bytes taken from anywhere in the text; substr clamps the
          // length at the end.
          damaged.insert(at, damaged.substr(next() % damaged.size(), next() % 200));
          break;
        case 3:
          // Cuts the feed short at `at`, possibly to nothing.
          damaged.resize(at);
          break;
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    // Each damaged text is tried at three block sizes, so damage falling on a block boundary is
    // covered too.
    for (const std::size_t block : {std::size_t{5}, std::size_t{100}, kFeedBlockBytes}) {
      try {
        // A 64 MiB budget, so that damage which inflates a line meets a limit.
        const LoadedContest loaded = loadFeedText(damaged, MemoryBudget(64 << 20), "feed", block);
        // Beyond not crashing, a contest that loads must never point a run at a verdict it lacks.
        for (const auto& run : loaded.contest.runs)
          ASSERT_LT(run.verdict, loaded.contest.verdicts.size());
      } catch (const LoadError& error) {
        // A refusal must carry the same exit status as every other refused feed.
        EXPECT_EQ(error.exitStatus(), 2);
      }
    }
  }
}

}  // namespace

// ---- Groups, organisations, awards and the contest's state --------------------------------

// What a feed says of its teams besides their names, as one line a team: its organisation
// (formal name, country) and its groups (name, and "hidden" for a hidden one).
std::vector<std::string> teamsDescribed(const Contest& contest) {
  // One line per team, in board order. A team with no organisation and no groups shows only its
  // name and a colon.
  std::vector<std::string> lines;
  for (uint32_t t = 0; t < contest.teams.size(); ++t) {
    std::string line = contest.teams[t].name + ":";
    // organizationOf gives null for a team with no organisation, and then nothing is added.
    if (const Organization* organization = contest.organizationOf(t)) {
      line += " " + organization->formalName + " (" + organization->country + ")";
    }
    for (const uint32_t group : contest.groupsOf(t)) {
      line += " [" + contest.groups[group].name + (contest.groups[group].hidden ? " hidden]" : "]");
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(FeedLoader, GroupsAndOrganisationsInEveryShape) {
  // Groups arrive as a whole collection (id null) that holds one hidden group. The organisation
  // line sets one object under its own id.
  const std::string groups =
      R"({"type":"groups","id":null,"data":[{"id":"eu","name":"Europe"},)"
      R"({"id":"staff","name":"Staff","hidden":true}]})"
      "\n";
  const std::string organizations =
      R"({"type":"organizations","id":"o1","data":{"id":"o1","name":"UW",)"
      R"("formal_name":"University of Warsaw","country":"POL"}})"
      "\n";
  // Each case adds its lines after kPrelude, whose Alpha and Beta carry no groups or organisation.
  // Each lists what every team left on the board must show.
  const struct {
    const char* shape;
    std::string lines;
    std::vector<std::string> teams;
  } cases[] = {
      {"2022-07 on: collections given whole, a team's groups and organisation by their ids",
       groups + organizations +
           R"({"type":"teams","id":"t1","data":{"id":"t1","name":"Alpha","group_ids":["eu"],)"
           R"("organization_id":"o1"}})"
           "\n"
           R"({"type":"teams","id":"t2","data":{"id":"t2","name":"Beta","group_ids":["eu","staff"]}})"
           "\n",
       {"Alpha: University of Warsaw (POL) [Europe]", "Beta: [Europe] [Staff hidden]"}},
      {"2020-03: each object by an operation, a hidden group",
       R"({"type":"groups","id":"e1","op":"create","data":{"id":"eu","name":"Europe"}})"
       "\n"
       R"({"type":"groups","id":"e2","op":"create","data":{"id":"staff","name":"Staff","hidden":true}})"
       "\n"
       R"({"type":"organizations","id":"e3","op":"create","data":{"id":"o1","name":"UW",)"
       R"("formal_name":"University of Warsaw","country":"POL"}})"
       "\n"
       R"({"type":"teams","id":"e4","op":"update","data":{"id":"t1","name":"Alpha",)"
       R"("group_ids":["staff"],"organization_id":"o1"}})"
       "\n",
       {"Alpha: University of Warsaw (POL) [Staff hidden]", "Beta:"}},
      {"2021-11 to 2023-06: a hidden team is off the board",
       groups + R"({"type":"teams","id":"t2","data":{"id":"t2","name":"Beta","hidden":true}})"
                "\n",
       {"Alpha:"}},
      {"2026-01: the main board holds its group's teams only",
       groups +
           R"({"type":"contest","id":"c1","data":{"id":"c1","name":"spring","duration":"5:00:00",)"
           R"("penalty_time":"0:20:00","main_scoreboard_group_id":"eu"}})"
           "\n"
           R"({"type":"teams","id":"t1","data":{"id":"t1","name":"Alpha","group_ids":["eu"]}})"
           "\n"
           R"({"type":"teams","id":"t3","data":{"id":"t3","name":"Gamma","group_ids":["staff"]}})"
           "\n",
       {"Alpha: [Europe]"}},
  };
  // In the operation-shaped case, the update replaces t1 whole, and Beta stays as kPrelude made
  // it. In the main-group case, only members of "eu" stay on the board, so Beta (no group) and
  // Gamma ("staff") are dropped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const LoadedContest loaded = loadFeedText(kPrelude + c.lines, MemoryBudget(kNoLimit));
    EXPECT_EQ(teamsDescribed(loaded.contest), c.teams);
  }
}

TEST(FeedLoader, TheFeedsOwnAwardsNameTeamsOnTheBoard) {
  const LoadedContest loaded = loadFeedText(
      kPrelude +
          R"({"type":"teams","id":"t9","data":{"id":"t9","name":"Jury","hidden":true}})"
          "\n"
          R"({"type":"awards","id":"first-to-solve-pa","data":{"id":"first-to-solve-pa",)"
          R"("citation":"First to solve problem A","team_ids":["t2","t9"]}})"
          "\n"
          R"({"type":"awards","id":"winner","data":{"id":"winner","citation":"Contest winner",)"
          R"("team_ids":["t1"]}})"
          "\n",
      MemoryBudget(kNoLimit));
  // Awards keep the feed's order. Their team ids become positions in contest.teams, and a team not
  // on the board is dropped.
  const std::vector<ContestAward>& awards = loaded.contest.awards;
  ASSERT_EQ(awards.size(), 2u);
  EXPECT_EQ(awards[0].id, "first-to-solve-pa");
  EXPECT_EQ(awards[0].citation, "First to solve problem A");
  // t2 is Beta at position 1, and the hidden t9 is dropped.
  EXPECT_EQ(awards[0].teams, (std::vector<uint32_t>{1}));  // Beta; the jury is off the board
  // "winner" names t1, Alpha, at position 0.
  EXPECT_EQ(awards[1].teams, (std::vector<uint32_t>{0}));
}

TEST(FeedLoader, HowFarTheFeedReaches) {
  // A start time an hour ahead of UTC, so 9:00 UTC, shared by the cases that have a state.
  const std::string started = R"("started":"2026-03-14T10:00:00.000+01:00")";
  const struct {
    const char* what;
    std::string lines;
    const char* progress;
  } cases[] = {
      {"no state: the minute of the latest submission",
       submission("s1", "t1", "pa", "2:28:10") + judgement("j1", "s1", "AC"),
       "minute 148 of 300"},
      {"frozen, with submissions after the freeze without a judgement",
       R"({"type":"state","id":null,"data":{)" + started +
           R"(,"frozen":"2026-03-14T13:00:00.000+01:00","ended":null}})"
           "\n" +
           submission("s1", "t1", "pa", "3:10:00") + submission("s2", "t2", "pa", "3:20:00"),
       "frozen at 3:00, 2 pending"},
      {"ended and frozen, every submission judged (a feed of the whole contest)",
       R"({"type":"state","id":null,"data":{)" + started +
           R"(,"frozen":"2026-03-14T13:00:00Z","ended":"2026-03-14T14:00:00Z"}})"
           "\n" +
           submission("s1", "t1", "pa", "3:10:00") + judgement("j1", "s1", "WA"),
       "ended"},
      {"finalized", R"({"type":"state","id":null,"data":{)" + started +
                        R"(,"ended":"2026-03-14T15:00:00+01:00","finalized":"2026-03-14T15:20:00+01:00"}})"
                        "\n",
       "finalized"},
  };
  // With no state, progress comes from the latest submission: 2:28:10 is minute 2 × 60 + 28 = 148
  // of the prelude's 300. A freeze at 13:00 at the start's offset is 3:00 into the contest. In the
  // third case the freeze and end are given in UTC, 4:00 and 5:00 after the 9:00 UTC start, and
  // "ended" is reported over the freeze.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LoadedContest loaded = loadFeedText(kPrelude + c.lines, MemoryBudget(kNoLimit));
    // progressText is compared whole, counts of pending submissions included.
    EXPECT_EQ(progressText(loaded.contest), c.progress);
  }
}
