// The modes over a contest that is still being written (app/live_input.h): the view that
// follows it, and an export written again and again as it runs. An input that is no event
// feed (a run log through a pipe) is read to its end and then shown as a file would be.
#ifndef STANDINGS_APP_LIVE_MODES_H_
#define STANDINGS_APP_LIVE_MODES_H_

#include "app/live_input.h"
#include "app/options.h"
#include "app/program_parts.h"

// Reads what `input` holds now, for a mode that shows one moment: a server's feed as it
// stands (stream=false), standard input to its end. Throws as the loaders do, and LoadError
// kSourceFailed when the source fails before it gives a contest.
LoadedContest loadLiveInputNow(const Options& options, LiveInput input,
                               const MemoryBudget& budget);

// The view, following the contest of `input` as it comes; `replay` shows one that is not
// followed. The exit status.
int viewLive(const Options& options, LiveInput input, const ShowWith& replay);

// --every: the export written into --output every so many seconds while the contest runs,
// and once more at its end; `once` writes it once, for a contest already complete.
int exportLive(const Options& options, LiveInput input, const ShowWith& once);

#endif  // STANDINGS_APP_LIVE_MODES_H_
