#include "standings/possible_ranks.h"

#include <algorithm>

#include "standings/ranking.h"

std::vector<RankRange> possibleRanks(const std::vector<TeamTotals>& now,
                                     const std::vector<TeamTotals>& best, const Rules& rules) {
  const auto ahead = [&rules](const TeamTotals& a, const TeamTotals& b) {
    return compareTotals(a, b, rules) < 0;
  };
  std::vector<TeamTotals> nowSorted(now);
  std::vector<TeamTotals> bestSorted(best);
  std::sort(nowSorted.begin(), nowSorted.end(), ahead);
  std::sort(bestSorted.begin(), bestSorted.end(), ahead);
  // How many of `sorted` stand strictly ahead of `totals`.
  const auto countAhead = [&ahead](const std::vector<TeamTotals>& sorted,
                                   const TeamTotals& totals) {
    return std::lower_bound(sorted.begin(), sorted.end(), totals, ahead) - sorted.begin();
  };
  std::vector<RankRange> ranges(now.size());
  for (size_t i = 0; i < now.size(); ++i) {
    // A team's own totals as they stand are never ahead of its best; its best may be ahead of
    // them, and is no rival of its own.
    const auto bestRank = 1 + countAhead(nowSorted, best[i]);
    const auto worstRank = 1 + countAhead(bestSorted, now[i]) - (ahead(best[i], now[i]) ? 1 : 0);
    ranges[i] = {static_cast<int32_t>(bestRank), static_cast<int32_t>(worstRank)};
  }
  return ranges;
}
