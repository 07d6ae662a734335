// The ceremony's part of the command line: --reveal, --freeze TIME, --medals G,S,B and
// --results FILE. The parser of options.cpp hands these over; what they mean together is
// checked here.
#ifndef STANDINGS_APP_CEREMONY_OPTIONS_H_
#define STANDINGS_APP_CEREMONY_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "standings/reveal.h"

struct CeremonyOptions {
  bool reveal = false;                // the ceremony instead of the replay
  std::optional<int32_t> freezeTime;  // seconds; without it the contest's own
  Medals medals;
  bool medalsGiven = false;
  std::optional<std::string> resultsPath;  // the final results to reveal to
};

// True for the ceremony's options that take a value.
bool isCeremonyValueOption(std::string_view name);

// Reads the value of --freeze or --medals into `options`. Empty when understood, otherwise
// the problem in a few words.
std::string parseCeremonyValue(std::string_view name, std::string_view value,
                               CeremonyOptions& options);

// What is wrong with the ceremony's options once all are read: --freeze or --medals without
// --reveal, or --reveal with `otherOption`, given to show the contest another way ("--at",
// "--format", ...; empty for none). Empty when nothing is.
std::string ceremonyConflict(const CeremonyOptions& options, std::string_view otherOption);

// The freeze a ceremony starts from: --freeze, else the contest's own; none without either.
std::optional<int32_t> ceremonyFreezeTime(const CeremonyOptions& options,
                                          std::optional<int32_t> contestFreezeTime);

#endif  // STANDINGS_APP_CEREMONY_OPTIONS_H_
