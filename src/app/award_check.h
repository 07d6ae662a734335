// The ceremony's awards against those a feed gives itself (a finalized contest's): each
// difference in words, for a warning after the ceremony. The feed's awards go by the contest
// API's ids: "first-to-solve-<problem id>" (problems matched by their ids), "gold-medal",
// "silver-medal", "bronze-medal" and "winner". Only what the feed gives is compared: the
// first solves where it gives any (a problem it gives none for was solved by nobody), the
// medals where it gives any, the winner where it names one.
#ifndef STANDINGS_APP_AWARD_CHECK_H_
#define STANDINGS_APP_AWARD_CHECK_H_

#include <string>
#include <vector>

#include "contest/contest.h"
#include "standings/awards.h"
#include "standings/standings.h"

// The differences, one a line, the contest's texts escaped for standard error: "first to
// solve C: the feed says Alpha, the ceremony Beta", "gold medal: the feed says Alpha, Beta and
// Gamma, the ceremony Alpha, Beta and Delta", "winner: the feed says nobody, the ceremony
// Alpha". Teams are named in the order of `board` (the ceremony's last).
std::vector<std::string> awardDifferences(const Contest& contest, const Standings& board,
                                          const std::vector<Award>& ceremony);

#endif  // STANDINGS_APP_AWARD_CHECK_H_
