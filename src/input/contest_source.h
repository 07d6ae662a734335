// Where a contest comes from, given the path on the command line: a run log, an event feed,
// or a contest package folder that holds its feed as event-feed.ndjson (or event-feed.json).
//
// A file is a feed when its first byte that is not a blank (space, tab, CR, LF) or part of a
// UTF-8 byte order mark is '{'; anything else, an empty file too, is a run log.
#ifndef STANDINGS_INPUT_CONTEST_SOURCE_H_
#define STANDINGS_INPUT_CONTEST_SOURCE_H_

#include <string>
#include <string_view>

enum class SourceFormat { kRunlog, kFeed };

struct ContestSource {
  std::string path;  // the file to read: `path` itself, or the feed in the folder it names
  SourceFormat format = SourceFormat::kRunlog;
};

// Throws LoadError, status 2, "cannot read 'PATH': REASON" when `path` does not exist, is
// neither a regular file nor a folder with a feed in it, or cannot be opened. Looks at a
// file before opening it: opening a pipe would wait for a writer.
ContestSource resolveContestSource(const std::string& path);

// The format that a file starting with `head` has; `head` must reach past the first byte
// that decides it, or be the whole file.
SourceFormat sniffFormat(std::string_view head);

#endif  // STANDINGS_INPUT_CONTEST_SOURCE_H_
