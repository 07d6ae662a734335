/*
 * Turns a contest's final results in JSON into a ResultsTable, and tells from a file's first bytes
 * whether it holds a scoreboard or an event feed. resultsFormOf runs a streaming parse whose
 * handler stops at the first "rows" or "type" key of the outer object. readScoreboard parses the
 * whole text, walks each row and its problems, and gives teams and problems columns in order of
 * first appearance. Any malformed part throws LoadError through notScoreboard, naming the row and
 * problem where it can.
 */
#include "input/scoreboard_reader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "input/feed_time.h"
#include "input/load_result.h"

namespace {

// Stops at the first member of the outer object that tells the form.
class FormHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FormHandler> {
 public:
  ResultsForm form = ResultsForm::kNeither;
  // Only keys of the outer object count. Returning false once the form is known ends the parse at
  // once, so no later key can change it.
  bool Key(const char* text, rapidjson::SizeType size, bool) {
    if (depth_ != 1) return true;
    const std::string_view key(text, size);
    if (key == "rows") form = ResultsForm::kScoreboard;
    if (key == "type") form = ResultsForm::kFeed;
    return form == ResultsForm::kNeither;
  }
  bool StartObject() {
    ++depth_;
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    --depth_;
    return true;
  }
  // After the increment an outer array has depth 1, so it stops the parse with the form still
  // kNeither.
  bool StartArray() {
    ++depth_;
    return depth_ > 1;  // the outer value must be an object
  }
  bool EndArray(rapidjson::SizeType) {
    --depth_;
    return true;
  }
  // Scalars come here; a scalar as the outer value, at depth 0, stops the parse with kNeither.
  bool Default() { return depth_ > 0; }

 private:
  int depth_ = 0;
};

[[noreturn]] void notScoreboard(const std::string& name, const std::string& reason) {
  throw LoadError(LoadError::Kind::kNotAContest, name, "not a scoreboard: " + reason);
}

// An id as a string, whether the scoreboard gives a string or a number.
std::optional<std::string> idOf(const rapidjson::Value& object, const char* member) {
  // A number becomes its decimal text, so 7 and "7" name the same id; floats, booleans and null
  // give none.
  const auto found = object.FindMember(member);
  if (found == object.MemberEnd()) return std::nullopt;
  const rapidjson::Value& value = found->value;
  if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
  if (value.IsInt64()) return std::to_string(value.GetInt64());
  if (value.IsUint64()) return std::to_string(value.GetUint64());
  return std::nullopt;
}

// A count: a whole number from 0 to the int range; none for anything else.
std::optional<int32_t> countOf(const rapidjson::Value& object, const char* member) {
  const auto found = object.FindMember(member);
  // An absent member counts as 0. A float such as 2.0 is not an Int64 and gives none.
  if (found == object.MemberEnd()) return 0;
  if (!found->value.IsInt64()) return std::nullopt;
  const int64_t value = found->value.GetInt64();
  if (value < 0 || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

// A solve's minute: whole minutes, or a relative time rounded down to its minute.
std::optional<int32_t> minuteOf(const rapidjson::Value& value) {
  if (value.IsInt64()) {
    const int64_t minutes = value.GetInt64();
    if (minutes < std::numeric_limits<int32_t>::min() ||
        minutes > std::numeric_limits<int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<int32_t>(minutes);
  }
  if (value.IsString()) {
    const std::optional<int32_t> seconds =
        parseRelativeTime(std::string_view(value.GetString(), value.GetStringLength()));
    if (!seconds) return std::nullopt;
    // Rounds toward minus infinity: 125 s gives 2, -61 s gives -((61 + 59) / 60) = -2, and -60 s
    // gives -1.
    return *seconds >= 0 ? *seconds / 60 : -((-*seconds + 59) / 60);
  }
  return std::nullopt;
}

}  // namespace

ResultsForm resultsFormOf(std::string_view head) {
  rapidjson::Reader reader;
  // StringStream reads up to a terminating null, which a string_view need not have.
  std::string copy(head);
  rapidjson::StringStream stream(copy.c_str());
  FormHandler handler;
  // Parse errors are ignored, including a head cut off mid-value or a stop by the handler; the
  // form is whatever the handler saw before.
  reader.Parse<rapidjson::kParseStopWhenDoneFlag>(stream, handler);
  return handler.form;
}

ResultsTable readScoreboard(std::string_view text, const std::string& name) {
  rapidjson::Document document;
  // The length is passed, so the text needs no terminating null.
  document.Parse(text.data(), text.size());
  if (document.HasParseError()) {
    notScoreboard(name, std::string(rapidjson::GetParseError_En(document.GetParseError())) +
                            " (at byte " + std::to_string(document.GetErrorOffset()) + ")");
  }
  if (!document.IsObject()) notScoreboard(name, "not a JSON object");
  const auto rows = document.FindMember("rows");
  if (rows == document.MemberEnd() || !rows->value.IsArray()) notScoreboard(name, "no rows");

  ResultsTable results;
  // Each id maps to its index in problemIds or teamIds.
  std::unordered_map<std::string, size_t> problemPlace;
  std::unordered_map<std::string, size_t> teamPlace;
  struct Given {
    size_t team;
    size_t problem;
    FinalCell cell;
  };
  // Cells wait here because the problem count, and so the table's width, is known only after the
  // last row.
  std::vector<Given> given;
  size_t rowNumber = 0;
  for (const rapidjson::Value& row : rows->value.GetArray()) {
    ++rowNumber;
    const std::string where = "row " + std::to_string(rowNumber);
    if (!row.IsObject()) notScoreboard(name, where + " is not an object");
    const std::optional<std::string> team = idOf(row, "team_id");
    if (!team) notScoreboard(name, where + " has no team_id");
    // The team's index is the size before push_back; a repeated team_id throws.
    if (!teamPlace.emplace(*team, results.teamIds.size()).second) {
      notScoreboard(name, where + ": team " + *team + " has another row before");
    }
    results.teamIds.push_back(*team);
    const auto problems = row.FindMember("problems");
    // A row without "problems" still adds its team, with no cells given.
    if (problems == row.MemberEnd()) continue;
    if (!problems->value.IsArray()) notScoreboard(name, where + ": problems is not an array");
    for (const rapidjson::Value& problem : problems->value.GetArray()) {
      if (!problem.IsObject()) notScoreboard(name, where + ": a problem is not an object");
      const std::optional<std::string> id = idOf(problem, "problem_id");
      if (!id) notScoreboard(name, where + ": a problem has no problem_id");
      // A problem first seen in a later row gets the next column there.
      const auto place = problemPlace.emplace(*id, results.problemIds.size());
      if (place.second) results.problemIds.push_back(*id);
      FinalCell cell;
      cell.given = true;
      const std::optional<int32_t> judged = countOf(problem, "num_judged");
      const std::optional<int32_t> pending = countOf(problem, "num_pending");
      if (!judged || !pending) {
        notScoreboard(name, where + ", problem " + *id + ": num_judged or num_pending is no count");
      }
      cell.judged = *judged;
      cell.pending = *pending;
      const auto solved = problem.FindMember("solved");
      // Only a JSON true counts; "solved": 1 leaves the cell unsolved.
      cell.solved =
          solved != problem.MemberEnd() && solved->value.IsBool() && solved->value.GetBool();
      if (cell.solved) {
        const auto time = problem.FindMember("time");
        const std::optional<int32_t> minute =
            time == problem.MemberEnd() ? std::nullopt : minuteOf(time->value);
        if (!minute) notScoreboard(name, where + ", problem " + *id + ": solved without a time");
        // A solve needs at least one judged submission, so "num_judged": 0 with "solved": true is
        // rejected.
        if (cell.judged == 0) {
          notScoreboard(name, where + ", problem " + *id + ": solved with no judged submission");
        }
        cell.acceptMinute = *minute;
      }
      given.push_back({results.teamIds.size() - 1, place.first->second, cell});
    }
  }
  results.cells = FinalCells(results.teamIds.size(), results.problemIds.size());
  // If a row lists the same problem twice, its later entry overwrites the earlier cell.
  for (const Given& cell : given) results.cells.at(cell.team, cell.problem) = cell.cell;
  return results;
}
