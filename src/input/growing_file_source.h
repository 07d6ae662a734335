// A file that grows as its writer appends to it (`--live FILE`), as a live source
// (live_source.h): read to its end, then on as lines are appended, its size looked at every
// LiveTiming::pollMs, until stop(). Whole lines only are handed on: a line still being
// written waits for its line feed.
//
// A file cut shorter than what was read, or replaced by another (a new file renamed over the
// path), is read again from its start: read() gives 0 with startedOver() true, and a note
// says so (`FILE was truncated: read again from its start`, `FILE was replaced: ...`). A file
// cut short and written past the old length between two looks is not seen as cut. A path
// that names no file for a while (removed, then written anew) leaves the open file read on.
#ifndef STANDINGS_INPUT_GROWING_FILE_SOURCE_H_
#define STANDINGS_INPUT_GROWING_FILE_SOURCE_H_

#include <memory>
#include <string>

#include "input/live_source.h"

// Opens the file at the first read: `cannot read 'PATH': REASON` is that read's error.
std::unique_ptr<LiveSource> openGrowingFile(const std::string& path, const LiveOptions& options);

#endif  // STANDINGS_INPUT_GROWING_FILE_SOURCE_H_
