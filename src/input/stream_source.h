// A pipe, a FIFO or standard input as a live source (live_source.h): a read returns what
// has arrived, waiting for at least one byte, and the source ends where the writer closes
// its end. Bytes are handed on as they come, lines cut anywhere: nothing is read twice, so
// there is no line to go back to. A run log or a feed alike.
//
// One implementation per OS: stream_source_posix.cpp (poll on the descriptor and on a pipe
// of its own that stop() writes to), stream_source_win32.cpp (a pipe is looked at with
// PeekNamedPipe until bytes are there or stop() is called; a file is read straight; a
// console as standard input is read as it is, and a stop waits for its line).
#ifndef STANDINGS_INPUT_STREAM_SOURCE_H_
#define STANDINGS_INPUT_STREAM_SOURCE_H_

#include <memory>
#include <string>

#include "input/live_source.h"

// Standard input (`-`). It stays open when the source goes.
std::unique_ptr<LiveSource> openStandardInput(const LiveOptions& options);

// The pipe or FIFO at `path` (on Windows \\.\pipe\NAME), opened at the first read; a FIFO
// without a writer yet waits for one (stop() ends the wait). Failing to open it is the first
// read's error: `cannot read 'PATH': REASON`.
std::unique_ptr<LiveSource> openStream(const std::string& path, const LiveOptions& options);

#endif  // STANDINGS_INPUT_STREAM_SOURCE_H_
