#include "input/contest_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "input/load_result.h"
#include "support/native_text.h"

namespace {

const char* const kFeedNames[] = {"event-feed.ndjson", "event-feed.json"};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void cannotRead(const std::string& path, const std::string& reason) {
  throw LoadError(LoadError::Kind::kCannotRead, path, reason);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string inFolder(const std::string& folder, const char* name) {
  const char last = folder.empty() ? '/' : folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

}  // namespace

SourceFormat sniffFormat(std::string_view head) {
  if (head.substr(0, 3) == kByteOrderMark) head.remove_prefix(3);
  for (const char c : head) {
    if (!isBlank(c)) return c == '{' ? SourceFormat::kFeed : SourceFormat::kRunlog;
  }
  return SourceFormat::kRunlog;
}

ContestSource resolveContestSource(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(nativePath(path), error);
  if (error) cannotRead(path, error.message());
  if (std::filesystem::is_directory(status)) {
    for (const char* name : kFeedNames) {
      const std::string feed = inFolder(path, name);
      if (std::filesystem::is_regular_file(std::filesystem::status(nativePath(feed), error))) {
        return ContestSource{feed, SourceFormat::kFeed};
      }
    }
    cannotRead(path, "a folder without event-feed.ndjson or event-feed.json");
  }
  // A pipe cannot be looked into without taking what it gives: it is a run log, read to its
  // end as one; what else is no file is refused where the run log is opened.
  if (!std::filesystem::is_regular_file(status)) return ContestSource{path, SourceFormat::kRunlog};

  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(openForReading(path));
  if (!file) cannotRead(path, std::strerror(errno != 0 ? errno : EACCES));
  // Blanks may run on for any length before the deciding byte. A regular file fills the
  // first block as far as it goes, so a byte order mark is whole in it.
  char block[4096];
  for (bool first = true;; first = false) {
    const std::size_t got = std::fread(block, 1, sizeof block, file.get());
    if (got == 0) break;
    std::string_view view(block, got);
    if (first && view.substr(0, 3) == kByteOrderMark) view.remove_prefix(3);
    for (const char c : view) {
      if (!isBlank(c))
        return ContestSource{path, c == '{' ? SourceFormat::kFeed : SourceFormat::kRunlog};
    }
  }
  if (std::ferror(file.get())) cannotRead(path, std::strerror(errno != 0 ? errno : EIO));
  return ContestSource{path, SourceFormat::kRunlog};
}
