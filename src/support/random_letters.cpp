/*
 * Draws six characters from the 62 letters and digits with a 64-bit Mersenne Twister that is
 * seeded once, at the first call, from the process id, the clock and the system's entropy.
 */
#include "support/random_letters.h"

#include <chrono>
#include <exception>
#include <random>

std::string randomLetters(uint64_t processId) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937_64 generator = [processId] {
    uint64_t entropy = 0;
    try {
      entropy = std::random_device()();
    } catch (const std::exception&) {
      // The process id and the clock alone still differ from run to run.
    }
    std::seed_seq seed{
        processId,
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
        entropy};
    return std::mt19937_64(seed);
  }();
  std::string letters(6, 'x');
  // sizeof counts the closing null, so the minus one keeps draws among the 62 letters and digits.
  for (char& letter : letters) letter = kLetters[generator() % (sizeof kLetters - 1)];
  return letters;
}
