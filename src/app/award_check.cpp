/*
 * Compares the awards a finalized feed gives with those the ceremony worked out, giving one line
 * of words for each award whose teams differ. awardDifferences looks up each feed award by its
 * contest API id and gathers the teams the ceremony gave the same award. A Check then puts both
 * lists into board order, drops repeats and compares them, so only which teams are named counts,
 * not their order. It collects a message for each mismatch, which take hands over at the end.
 */
#include "app/award_check.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "app/message_text.h"
#include "contest/final_results.h"

namespace {

constexpr std::string_view kFirstToSolve = "first-to-solve-";

// The teams as a phrase: "Alpha", "Alpha and Beta", "Alpha, Beta and Gamma", or "nobody".
std::string teamsText(const Contest& contest, const std::vector<uint32_t>& teams) {
  if (teams.empty()) return "nobody";
  std::string text;
  for (size_t i = 0; i < teams.size(); ++i) {
    // Every name but the first is preceded by a separator, and the last one by " and ". With three
    // teams, i=1 adds ", " and i=2 adds " and ", giving "Alpha, Beta and Gamma".
    if (i != 0) text += i + 1 == teams.size() ? " and " : ", ";
    text += messageText(contest.teams[teams[i]].name);
  }
  return text;
}

class Check {
 public:
  Check(const Contest& contest, const Standings& board) : contest_(contest) {
    // UINT32_MAX marks a team the board does not list, so that such teams sort after every listed
    // team.
    place_.assign(contest.teams.size(), UINT32_MAX);
    for (size_t row = 0; row < board.rows.size(); ++row) {
      // A row naming a team outside the contest is skipped, so place_ is never written out of
      // range.
      if (board.rows[row].team < place_.size()) {
        place_[board.rows[row].team] = static_cast<uint32_t>(row);
      }
    }
  }

  // Tells `what` when the two sets of teams differ.
  void compare(const std::string& what, std::vector<uint32_t> feed,
               std::vector<uint32_t> ceremony) {
    arrange(feed);
    arrange(ceremony);
    if (feed == ceremony) return;
    differences_.push_back(what + ": the feed says " + teamsText(contest_, feed) +
                           ", the ceremony " + teamsText(contest_, ceremony));
  }

  std::vector<std::string> take() { return std::move(differences_); }

 private:
  // In board order, each once; teams the board does not list after, by their index.
  void arrange(std::vector<uint32_t>& teams) const {
    // Teams outside the contest are removed first, because the sort below indexes place_ with
    // every team.
    teams.erase(std::remove_if(teams.begin(), teams.end(),
                               [this](uint32_t team) { return team >= place_.size(); }),
                teams.end());
    std::sort(teams.begin(), teams.end(), [this](uint32_t a, uint32_t b) {
      // Unlisted teams all share UINT32_MAX, so their index breaks the tie. After the sort, equal
      // teams sit side by side, which is what unique needs.
      return std::make_pair(place_[a], a) < std::make_pair(place_[b], b);
    });
    teams.erase(std::unique(teams.begin(), teams.end()), teams.end());
  }

  const Contest& contest_;
  std::vector<uint32_t> place_;
  std::vector<std::string> differences_;
};

std::vector<uint32_t> teamsOf(const std::vector<Award>& awards, AwardKind kind,
                              int32_t problem = -1) {
  std::vector<uint32_t> teams;
  for (const Award& award : awards) {
    // Only first-to-solve awards are also matched by problem. For other kinds the problem, -1 by
    // default, plays no part.
    if (award.kind == kind && (kind != AwardKind::kFirstToSolve || award.problem == problem)) {
      teams.push_back(award.team);
    }
  }
  return teams;
}

}  // namespace

std::vector<std::string> awardDifferences(const Contest& contest, const Standings& board,
                                          const std::vector<Award>& ceremony) {
  const auto given = [&contest](std::string_view id) -> const ContestAward* {
    for (const ContestAward& award : contest.awards) {
      if (award.id == id) return &award;
    }
    return nullptr;
  };
  const auto feedTeams = [&given](std::string_view id) {
    const ContestAward* award = given(id);
    // An award the feed does not give counts as an empty list, which reads as "nobody".
    return award != nullptr ? award->teams : std::vector<uint32_t>();
  };
  Check check(contest, board);

  // One id with the prefix turns on the check for every problem. A problem the feed gives nothing
  // for is then compared as solved by nobody.
  const bool firstSolves =
      std::any_of(contest.awards.begin(), contest.awards.end(), [](const ContestAward& award) {
        return award.id.compare(0, kFirstToSolve.size(), kFirstToSolve) == 0;
      });
  if (firstSolves) {
    for (int32_t p = 0; p < contest.problemCount; ++p) {
      check.compare("first to solve " + messageText(problemLabel(contest, p)),
                    feedTeams(std::string(kFirstToSolve) + problemIdOf(contest, p)),
                    teamsOf(ceremony, AwardKind::kFirstToSolve, p));
    }
  }
  const struct {
    const char* id;
    const char* words;
    AwardKind kind;
  } kMedals[] = {{"gold-medal", "gold medal", AwardKind::kGold},
                 {"silver-medal", "silver medal", AwardKind::kSilver},
                 {"bronze-medal", "bronze medal", AwardKind::kBronze}};
  // The feed giving any one medal turns on all three comparisons, so a missing colour is compared
  // as given to nobody.
  const bool medals = std::any_of(std::begin(kMedals), std::end(kMedals),
                                  [&given](const auto& medal) { return given(medal.id) != nullptr; });
  if (medals) {
    for (const auto& medal : kMedals) {
      check.compare(medal.words, feedTeams(medal.id), teamsOf(ceremony, medal.kind));
    }
  }
  if (given("winner") != nullptr) {
    check.compare("winner", feedTeams("winner"), teamsOf(ceremony, AwardKind::kWinner));
  }
  return check.take();
}
