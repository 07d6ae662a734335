// The program from its options to its exit status, in the mode they choose (modeFor): shows
// the help or the version, or reads the run log, then replays it, writes the one screen, the
// export or the chart asked for, or holds the awards ceremony. Nothing touches the terminal
// before the run log is read, so an error, or a load cut short by Ctrl-C, leaves it as it was.
//
// Exit status: 0 when all went well (a damaged run log is read as far as it goes, with a
// warning); 1 when the run log needs more memory than allowed, or the screen, the help, an
// export or the chart could not be written; 2 when the run log cannot be read, a ceremony has
// no freeze time or no team's name holds the text to follow.
#ifndef STANDINGS_APP_PROGRAM_H_
#define STANDINGS_APP_PROGRAM_H_

#include "app/options.h"

int runProgram(const Options& options);

#endif  // STANDINGS_APP_PROGRAM_H_
