// Where a contest comes from when it is not a file read whole: a contest server (an http://
// or https:// address), standard input (`-`), a pipe or FIFO named as the contest, or a file
// that grows (--live FILE). Each is read as its bytes arrive (input/live_source.h).
#ifndef STANDINGS_APP_LIVE_INPUT_H_
#define STANDINGS_APP_LIVE_INPUT_H_

#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "input/live_source.h"

enum class LiveInput { kNone, kServer, kStandardInput, kPipe, kGrowingFile };

// What the options name as the contest; kNone for a file or folder read whole.
LiveInput liveInputOf(const Options& options);

// Opens it: a server followed (`follow`, stream=true) or read as it stands now; the password
// of --user asked for first where it must be. On a fault writes the one line that says why
// and gives nothing.
std::unique_ptr<LiveSource> openLiveInput(LiveInput input, const Options& options, bool follow,
                                          const std::function<void()>& onChange);

#endif  // STANDINGS_APP_LIVE_INPUT_H_
