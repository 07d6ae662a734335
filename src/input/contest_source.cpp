/*
 * Turns the path from the command line into the file to load, then loads it. A path that is not a
 * folder comes back unchanged with no format, for its bytes to decide. A folder is searched for
 * the first name any format lists, in inputFormats() order, and that format is then fixed. Every
 * failure throws LoadError kCannotRead.
 */
#include "input/contest_source.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "input/input_file.h"
#include "support/native_text.h"

namespace {

[[noreturn]] void cannotRead(const std::string& path, const std::string& reason) {
  throw LoadError(LoadError::Kind::kCannotRead, path, reason);
}

std::string inFolder(const std::string& folder, const std::string& name) {
  // An empty folder counts as ending in '/', so the name alone is used. "pkg" with
  // "event-feed.ndjson" gives "pkg/event-feed.ndjson".
  const char last = folder.empty() ? '/' : folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

}  // namespace

ContestSource resolveContestSource(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(nativePath(path), error);
  if (error) cannotRead(path, error.message());
  // Anything that is not a folder passes, pipes included; it is opened only later.
  if (!std::filesystem::is_directory(status)) return ContestSource{path, nullptr};
  for (const InputFormat& format : inputFormats()) {
    for (const std::string& name : format.namesInFolder) {
      const std::string file = inFolder(path, name);
      // A stat error on a candidate makes is_regular_file false, so the next name is tried.
      if (std::filesystem::is_regular_file(std::filesystem::status(nativePath(file), error))) {
        return ContestSource{file, &format};
      }
    }
  }
  std::string names;
  for (const InputFormat& format : inputFormats()) {
    for (const std::string& name : format.namesInFolder) {
      // The names are joined as "A or B or C" for the message.
      names += names.empty() ? name : " or " + name;
    }
  }
  cannotRead(path, "a folder without " + names);
}

LoadedContest loadContest(const ContestSource& source, MemoryBudget budget) {
  const std::unique_ptr<InputFile> file = InputFile::open(source.path);
  return loadInput(file->source(), source.path, budget, source.format);
}
