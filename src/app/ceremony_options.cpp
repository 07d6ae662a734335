/*
 * Parses the ceremony's option values and checks them against each other. parseCeremonyValue fills
 * CeremonyOptions one value at a time, and ceremonyConflict judges them all once every value is
 * read. ceremonyFreezeTime then picks the freeze the ceremony starts from. Problems come back as
 * text, which is empty when there are none.
 */
#include "app/ceremony_options.h"

#include <algorithm>

#include "app/message_text.h"
#include "app/options.h"

namespace {

std::string quoted(std::string_view text) { return "'" + messageText(text) + "'"; }

// A count of medals: plain digits, held at the largest int.
bool parseMedalCount(std::string_view text, int32_t& count) {
  if (text.empty()) return false;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Clamping at each digit keeps value * 10 + 9 well within int64 however many digits come, so
    // "99999999999" ends at INT32_MAX rather than wrapping.
    value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  count = static_cast<int32_t>(value);
  return true;
}

// "G,S,B": three counts.
bool parseMedals(std::string_view text, Medals& medals) {
  int32_t* const counts[] = {&medals.gold, &medals.silver, &medals.bronze};
  for (size_t i = 0; i < 3; ++i) {
    // The first two counts must end at a comma and the third takes the rest. So "4,4" fails at the
    // missing second comma, and "4,4,4,4" fails because its third count "4,4" is not all digits.
    const size_t comma = i < 2 ? text.find(',') : std::string_view::npos;
    if (i < 2 && comma == std::string_view::npos) return false;
    if (!parseMedalCount(text.substr(0, comma), *counts[i])) return false;
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return true;
}

}  // namespace

bool isCeremonyValueOption(std::string_view name) {
  return name == "--freeze" || name == "--medals" || name == "--results";
}

std::string parseCeremonyValue(std::string_view name, std::string_view value,
                               CeremonyOptions& options) {
  if (name == "--freeze") {
    Snapshot time;
    // "end" is a replay's screen, not a moment the board could freeze at.
    if (!parseContestTime(value, time) || time.kind != Snapshot::Kind::kTime) {
      return "bad time " + quoted(value) +
             " for '--freeze': give minutes (240), H:MM (4:00) or H:MM:SS";
    }
    options.freezeTime = static_cast<int32_t>(time.value);
    return std::string();
  }
  if (name == "--results") {
    options.resultsPath = std::string(value);
    return std::string();
  }
  // Any name that is neither --freeze nor --results is read as --medals, so only names
  // isCeremonyValueOption accepts belong here.
  Medals medals;
  if (!parseMedals(value, medals)) {
    return "bad medals " + quoted(value) +
           " for '--medals': give the gold, silver and bronze counts, as 4,4,4";
  }
  options.medals = medals;
  options.medalsGiven = true;
  return std::string();
}

std::string ceremonyConflict(const CeremonyOptions& options, std::string_view otherOption) {
  if (options.reveal) {
    if (otherOption.empty()) return std::string();
    return "'--reveal' and '" + std::string(otherOption) + "' cannot be used together";
  }
  // Without --reveal, only the first of --freeze, --medals and --results that was given is
  // reported.
  if (options.freezeTime) return "'--freeze' is for the ceremony: give '--reveal' too";
  if (options.medalsGiven) return "'--medals' is for the ceremony: give '--reveal' too";
  if (options.resultsPath) return "'--results' is for the ceremony: give '--reveal' too";
  return std::string();
}

std::optional<int32_t> ceremonyFreezeTime(const CeremonyOptions& options,
                                          std::optional<int32_t> contestFreezeTime) {
  // The optional is tested, not its value, so a --freeze of 0 still overrides the contest's own
  // freeze.
  return options.freezeTime ? options.freezeTime : contestFreezeTime;
}
