#include "contest/contest.h"

std::string problemLabel(const Contest& contest, int32_t problem) {
  const std::vector<std::string>& labels = contest.problemLabels;
  if (problem >= 0 && static_cast<size_t>(problem) < labels.size()) {
    return labels[static_cast<size_t>(problem)];
  }
  return std::string(
      1, static_cast<char>(static_cast<unsigned char>(65u + static_cast<uint32_t>(problem))));
}
