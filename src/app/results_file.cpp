/*
 * Reads a results file and matches it to the loaded contest. The format is chosen from the file's
 * first 64 KiB: a scoreboard is read whole and parsed, while an event feed is loaded as a contest
 * and scored by its rules. Every failure is told on standard error and gives no cells. The status
 * is 2 for a file that cannot be read or recognised, and 1 for running out of memory.
 */
#include "app/results_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "app/message_text.h"
#include "input/feed_loader.h"
#include "input/load_result.h"
#include "input/memory_budget.h"
#include "input/scoreboard_reader.h"
#include "standings/contest_results.h"
#include "standings/rules.h"
#include "support/native_text.h"

namespace {

struct FileCloser {
  // unique_ptr never calls its deleter on a null pointer, so fclose is only given an open file.
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What tells a scoreboard from a feed lies in the first object's first members.
constexpr size_t kHeadBytes = 1 << 16;

[[noreturn]] void cannotRead(const std::string& path) {
  // errno is cleared before each open, so a failure that sets nothing is reported as EIO, not as a
  // stale error.
  throw LoadError(LoadError::Kind::kCannotRead, path, std::strerror(errno != 0 ? errno : EIO));
}

// The whole file, within the budget.
std::string readAll(const std::string& path, MemoryBudget& budget) {
  // Cleared so cannotRead reports only this open's error.
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(openForReading(path));
  if (!file) cannotRead(path);
  std::string text;
  char block[1 << 16];
  while (true) {
    const size_t got = std::fread(block, 1, sizeof block, file.get());
    // A zero-byte read means either end of file or an error; ferror below tells the two apart.
    if (got == 0) break;
    // The budget is charged for each block before it is appended, so the text never grows past
    // what it allows.
    budget.take(got, "the results");
    text.append(block, got);
  }
  if (std::ferror(file.get())) cannotRead(path);
  return text;
}

}  // namespace

std::optional<FinalCells> loadResultsFile(const std::string& path, const Contest& contest,
                                          int& status) {
  const std::string shown = messageText(path);
  // Set first, so every LoadError path returns with 2; only the memory handlers below lower it to
  // 1.
  status = 2;
  try {
    MemoryBudget budget(MemoryBudget::defaultLimit());
    std::string head;
    {
      errno = 0;
      std::unique_ptr<std::FILE, FileCloser> file(openForReading(path));
      if (!file) cannotRead(path);
      head.resize(kHeadBytes);
      // Shrinks to the bytes actually read, so a file shorter than 64 KiB yields a shorter head.
      head.resize(std::fread(head.data(), 1, head.size(), file.get()));
      if (std::ferror(file.get())) cannotRead(path);
    }
    ResultsTable table;
    switch (resultsFormOf(head)) {
      case ResultsForm::kScoreboard:
        table = readScoreboard(readAll(path, budget), path);
        break;
      case ResultsForm::kFeed: {
        const LoadedContest whole = loadFeed(path, budget);
        table = contestResults(whole.contest, rulesFor(whole.contest));
        break;
      }
      case ResultsForm::kNeither:
        // Caught below and reported with the path, leaving the status at 2.
        throw LoadError(LoadError::Kind::kNotAContest, path,
                        "neither a scoreboard nor an event feed");
    }
    std::string missing;
    std::optional<FinalCells> cells = matchResults(contest, table, missing);
    // When no match is found, matchResults says why in `missing`.
    if (!cells) writeErrorLine("standings: " + shown + ": " + messageText(missing));
    return cells;
  } catch (const LoadError& error) {
    if (error.kind() == LoadError::Kind::kCannotRead) {
      writeErrorLine("standings: cannot read '" + shown + "': " + error.what());
    } else {
      writeErrorLine("standings: " + shown + ": " + error.what());
    }
  } catch (const MemoryBudgetExceeded& error) {
    writeErrorLine("standings: " + shown + ": " + error.what());
    status = 1;
  } catch (const std::bad_alloc&) {
    writeErrorLine("standings: " + shown + ": not enough memory to read the results");
    status = 1;
  }
  return std::nullopt;
}
