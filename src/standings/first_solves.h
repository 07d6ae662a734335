// Each problem's first solve at any cursor: the earliest counted acceptance among the runs
// applied (on equal times the one earlier among the runs), kept as the contest grows.
//
// An acceptance counts when it is its user id's first of the problem: a later one finds the
// problem solved. Which team an id's runs go to can change with the board's order
// (standings_engine.h), but whether an acceptance counts cannot, so the acceptances are
// kept by problem in run order once, each with the earliest counted one up to it, and the
// first solve at a cursor is that of the last acceptance before it.
#ifndef STANDINGS_STANDINGS_FIRST_SOLVES_H_
#define STANDINGS_STANDINGS_FIRST_SOLVES_H_

#include <cstdint>
#include <vector>

#include "standings/contest_index.h"
#include "standings/scoring.h"

class FirstSolveIndex {
 public:
  // Made at the first use: a replay that never leaves the loaded board needs none.
  explicit FirstSolveIndex(const ContestIndex& index) : index_(index) {}

  // The first solves once the runs before `applied` are applied, one per problem; `owner`
  // gives the team that holds a group's runs.
  template <class Owner>
  void at(uint32_t applied, const Owner& owner, std::vector<FirstSolve>& firstSolves) {
    if (!built_) build();
    firstSolves.assign(byProblem_.size(), FirstSolve{});
    for (size_t p = 0; p < byProblem_.size(); ++p) {
      const int64_t earliest = earliestBefore(p, applied);
      if (earliest < 0) continue;
      const Acceptance& first = byProblem_[p][static_cast<size_t>(earliest)];
      firstSolves[p] = FirstSolve{true, owner(first.group), first.time, first.position};
    }
  }

  // The index took the runs the contest got since (ContestIndex::addRuns), from position
  // `from` on.
  void runsAdded(uint32_t from);
  // The index took the verdict of the run at `position` anew; `group` is its group.
  void runChanged(uint32_t position, uint32_t group);

 private:
  struct Acceptance {
    uint32_t position;
    int32_t time;
    uint32_t group;
    bool counts;       // its group's first acceptance of the problem
    int32_t earliest;  // the earliest counted acceptance up to this one; -1 with none
  };

  void build();
  int64_t earliestBefore(size_t problem, uint32_t applied) const;
  // Sets the earliest ones of a problem's acceptances from `from` on.
  void chainFrom(size_t problem, size_t from);
  // Marks which of a group's acceptances of a problem counts; returns the first place in the
  // problem's list that changed, or the list's size.
  size_t markGroup(size_t problem, uint32_t group);

  const ContestIndex& index_;
  bool built_ = false;
  std::vector<std::vector<Acceptance>> byProblem_;
};

#endif  // STANDINGS_STANDINGS_FIRST_SOLVES_H_
