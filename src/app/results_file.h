// The final results a ceremony reveals to, from the file --results names: the contest API's
// final scoreboard, or the full event feed of the same contest. Its teams and problems are
// matched to the contest's by their ids.
#ifndef STANDINGS_APP_RESULTS_FILE_H_
#define STANDINGS_APP_RESULTS_FILE_H_

#include <optional>
#include <string>

#include "contest/contest.h"
#include "contest/final_results.h"

// The results of `contest`'s teams and problems. On a fault (the file cannot be read, is
// neither form, lacks a team or problem of the contest, or would take more memory than the
// program allows itself) writes the one-line message and gives nothing, with `status` 2 (1
// for memory).
std::optional<FinalCells> loadResultsFile(const std::string& path, const Contest& contest,
                                          int& status);

#endif  // STANDINGS_APP_RESULTS_FILE_H_
