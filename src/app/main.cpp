// Replays a programming contest from runlog.txt in the working directory: right arrow (or M)
// applies the next submission, left arrow (or K) takes the last one back, Esc ends.
#include <cstdio>
#include <exception>

#include "app/replay.h"
#include "console/console.h"
#include "view/standings_screen.h"
#include "input/runlog_loader.h"

namespace {

// The one contest state of the process, made before main runs: the run log is opened then.
ContestState contestState{RunlogStream::openFile("runlog.txt")};

}  // namespace

int main() {
  try {
    Console console;
    ScreenStream out(console.screen());
    loadRunlog(contestState);
    drawStandings(contestState, out);
    keyLoop(
        contestState, [&console] { return console.readKey(); }, out);
    // Nothing is printed at the end: the last screen stays. A screen that could not be
    // written is a failure, not a success.
    return console.screen().failed() ? 1 : 0;
  } catch (const std::exception& error) {
    // Only a run log too large for memory gets here; the console is already restored.
    // The last screen (if any) stays, with the reason below it.
    std::fprintf(stderr, "standings: %s\n", error.what());
    return 1;
  }
}
