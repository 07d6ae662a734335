// Ids made to share one 32-bit FNV-1a hash, as a hostile feed would make them: for the
// test of the id table and the benchmark of a feed of such ids.
#ifndef STANDINGS_TESTS_FNV_COLLISIONS_H_
#define STANDINGS_TESTS_FNV_COLLISIONS_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// 2^stages distinct ids with one FNV-1a hash, made as such a feed would be (Joux's
// multicollisions): a pair of six-letter blocks that lead from one hash state to the same
// next one, found by the birthday bound (some 80,000 blocks), for each stage; every choice
// of one block of each pair then ends in the same state.
inline std::vector<std::string> fnvCollisions(int stages) {
  std::vector<std::pair<std::string, std::string>> pairs;
  uint32_t state = 2166136261u;
  uint32_t counter = 0;
  for (int stage = 0; stage < stages; ++stage) {
    std::unordered_map<uint32_t, std::string> seen;
    for (;;) {
      std::string block(6, 'a');
      for (uint32_t n = counter++ * 2654435761u, i = 0; i < 6; ++i, n /= 36) {
        block[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[n % 36];
      }
      uint32_t next = state;
      for (const char c : block) next = (next ^ static_cast<unsigned char>(c)) * 16777619u;
      const auto [found, inserted] = seen.emplace(next, block);
      if (!inserted && found->second != block) {
        pairs.emplace_back(found->second, block);
        state = next;
        break;
      }
    }
  }
  std::vector<std::string> ids;
  for (uint32_t choice = 0; choice < (1u << stages); ++choice) {
    std::string id;
    for (int stage = 0; stage < stages; ++stage) {
      id += (choice >> stage & 1) ? pairs[static_cast<size_t>(stage)].second
                                  : pairs[static_cast<size_t>(stage)].first;
    }
    ids.push_back(id);
  }
  return ids;
}

#endif  // STANDINGS_TESTS_FNV_COLLISIONS_H_
