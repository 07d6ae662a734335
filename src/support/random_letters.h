// Names that no other run or call of the program takes: the temporary files an output is
// written to before it replaces what stood at its path.
#ifndef STANDINGS_SUPPORT_RANDOM_LETTERS_H_
#define STANDINGS_SUPPORT_RANDOM_LETTERS_H_

#include <cstdint>
#include <string>

// Six letters or digits that differ from run to run and call to call. `processId` seeds
// them with the clock and the system's entropy, so that two processes started in the same
// tick differ too; it is read at the first call only.
std::string randomLetters(uint64_t processId);

#endif  // STANDINGS_SUPPORT_RANDOM_LETTERS_H_
