#include "input/feed_loader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "input/feed_contest.h"
#include "input/feed_tables.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

LoadedContest load(ByteSource& source, uint64_t bytes, MemoryBudget& budget,
                   const std::string& name, std::size_t blockBytes) {
  FeedTables tables(budget);
  tables.expect(bytes);
  const FeedReadSummary summary = readFeed(
      source, budget,
      [&tables](const FeedBatch& batch) {
        tables.apply(batch);
      },
      blockBytes);
  LoadedContest loaded = makeFeedContest(tables, summary, name, budget);
  // The tables go back with this function; what they took stays counted, on the safe side.
  loaded.memoryTaken = budget.taken();
  return loaded;
}

}  // namespace

LoadedContest loadFeed(const std::string& path, MemoryBudget budget) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    throw LoadError(LoadError::Kind::kCannotRead, path, std::strerror(errno != 0 ? errno : EACCES));
  }
  // Only a hint: nothing for what is not a regular file.
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  FileByteSource source(file.get(), error ? ByteSource::kUnknown : size);
  return load(source, error ? 0 : size, budget, path, kFeedBlockBytes);
}

LoadedContest loadFeedText(std::string_view bytes, MemoryBudget budget, const std::string& name,
                           std::size_t blockBytes) {
  MemoryByteSource source(bytes);
  return load(source, bytes.size(), budget, name, blockBytes);
}
