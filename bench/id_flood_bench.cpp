// Times loading a feed whose submission ids were made to collide under 32-bit FNV-1a against
// one of random ids of the same length and count, back to back, with `wc -l` over each.
//
//   id_flood_bench [IDS_AS_POWER_OF_TWO [REPETITIONS [FOLDER]]]     (17, 5, /tmp)
//
// The colliding ids are Joux's multicollisions: for each of the stages, a pair of six-letter
// blocks that lead from one FNV-1a state to the same next one (found by the birthday bound);
// every choice of one block of each pair then ends in the same state, so 17 stages give
// 131,072 ids of 102 bytes with one hash. Each figure is the best of the repetitions, the
// median in brackets. Linux only (wc -l is started with posix_spawn).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "fnv_collisions.h"
#include "input/feed_loader.h"
#include "timing.h"

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

std::vector<std::string> randomIds(size_t count, size_t length) {
  std::mt19937_64 random(7);
  std::vector<std::string> ids(count, std::string(length, 'a'));
  for (std::string& id : ids) {
    for (char& c : id) c = kLetters[random() % 36];
  }
  return ids;
}

// A contest of one team and problem, and a submission with a judgement for each id.
void writeFeed(const std::string& path, const std::vector<std::string>& ids) {
  std::ofstream out(path, std::ios::binary);
  out << R"({"type":"contest","id":"c","data":{"id":"c","name":"Flood","duration":"5:00:00"}})"
      << "\n"
      << R"({"type":"judgement-types","id":"AC","data":{"id":"AC","solved":true}})"
      << "\n"
      << R"({"type":"problems","id":"p","data":{"id":"p","label":"A"}})"
      << "\n"
      << R"({"type":"teams","id":"t","data":{"id":"t","name":"Team"}})"
      << "\n";
  for (const std::string& id : ids) {
    out << R"({"type":"submissions","id":")" << id << R"(","data":{"id":")" << id
        << R"(","team_id":"t","problem_id":"p","contest_time":"0:01:00"}})"
        << "\n"
        << R"({"type":"judgements","id":")" << id << R"(","data":{"id":")" << id
        << R"(","submission_id":")" << id << R"(","judgement_type_id":"AC"}})"
        << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int stages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 17;
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::string folder = argc > 3 ? argv[3] : "/tmp";
  const std::vector<std::string> flood = fnvCollisions(stages);
  const std::vector<std::string> random = randomIds(flood.size(), flood[0].size());
  const std::string floodPath = folder + "/id-flood.ndjson";
  const std::string randomPath = folder + "/id-random.ndjson";
  writeFeed(floodPath, flood);
  writeFeed(randomPath, random);
  std::printf("%zu ids of %zu bytes each\n", flood.size(), flood[0].size());

  std::vector<double> wcFlood, wcRandom, loadFlood, loadRandom;
  size_t runs = 0;
  for (int i = 0; i < repetitions; ++i) {
    wcFlood.push_back(secondsOf([&] { runChild({"wc", "-l", floodPath}); }));
    loadFlood.push_back(secondsOf([&] {
      runs = loadFeed(floodPath, MemoryBudget(MemoryBudget::defaultLimit())).contest.runs.size();
    }));
    wcRandom.push_back(secondsOf([&] { runChild({"wc", "-l", randomPath}); }));
    loadRandom.push_back(
        secondsOf([&] { loadFeed(randomPath, MemoryBudget(MemoryBudget::defaultLimit())); }));
  }
  const Timing wf = summarise(wcFlood);
  const Timing wr = summarise(wcRandom);
  const Timing lf = summarise(loadFlood);
  const Timing lr = summarise(loadRandom);
  std::printf("runs loaded: %zu\n", runs);
  std::printf("wc -l: colliding ids %.1f ms (%.1f), random ids %.1f ms (%.1f)\n", wf.best * 1e3,
              wf.median * 1e3, wr.best * 1e3, wr.median * 1e3);
  std::printf("loadFeed, colliding ids: %.1f ms (%.1f) = %.1f x wc -l\n", lf.best * 1e3,
              lf.median * 1e3, lf.best / wf.best);
  std::printf("loadFeed, random ids: %.1f ms (%.1f) = %.1f x wc -l\n", lr.best * 1e3,
              lr.median * 1e3, lr.best / wr.best);
  std::printf("colliding / random: %.2f (medians %.2f)\n", lf.best / lr.best,
              lf.median / lr.median);
  std::remove(floodPath.c_str());
  std::remove(randomPath.c_str());
  return 0;
}
