// A live source read on a thread of its own, a few chunks ahead of its reader: what it costs
// to receive the bytes (a contest server's TCP and TLS, the HTTP library) is spent beside
// the reader's parsing instead of before it. The chunks are handed on in order, with the
// source's start-overs and its end (a failure included) in their places; status(), the notes
// and stop() are the source's own. The thread starts with the first read; onChange is then
// called on it, and may be called on the reading thread at the same time (at the end).
#ifndef STANDINGS_INPUT_READ_AHEAD_SOURCE_H_
#define STANDINGS_INPUT_READ_AHEAD_SOURCE_H_

#include <functional>
#include <memory>

#include "input/live_source.h"

// `open` makes the source to read ahead, with the options it is given (their onChange is
// the read-ahead's); `options` are the caller's.
std::unique_ptr<LiveSource> readAhead(
    const std::function<std::unique_ptr<LiveSource>(const LiveOptions&)>& open,
    const LiveOptions& options);

#endif  // STANDINGS_INPUT_READ_AHEAD_SOURCE_H_
