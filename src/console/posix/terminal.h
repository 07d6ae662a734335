// The terminal as the program found it, and the one way to give it back, which every way out
// takes: the normal end, exit(), and every signal whose default action ends the process,
// which restores and then dies of the signal as it would have. Stops, continues and window
// size changes only set a flag and wake the key wait; the work is done outside the handlers.
//
// What is given back: the terminal mode of the keys' descriptor, the alternate screen (left, with the
// last view written into the normal screen), the colour and the cursor.
#ifndef STANDINGS_CONSOLE_POSIX_TERMINAL_H_
#define STANDINGS_CONSOLE_POSIX_TERMINAL_H_

#include <signal.h>

#include <string>

// Saves the terminal mode of `keys` (standard input, or the terminal opened apart) as found,
// then makes it raw: no echo, no line editing, Ctrl-C still an interrupt. False when it is no
// terminal. The descriptor must stay open until the terminal is given back.
bool enterRawMode(int keys);

// Makes the keys' terminal raw again, as enterRawMode left it, without taking the mode it has
// for the one to give back (after a continue that no stop of ours came before).
void keepRawMode();

// Enters the alternate screen, the cursor hidden; false when the output failed.
bool enterAlternateScreen();

// A colour other than the normal one may be in force from now on.
void noteColours();

// The last frame as lines for the normal screen, written there on the way out.
void keepLastView(std::string view);

// Leaves the terminal as found for a while (Ctrl-Z): mode, screen, colour; no last view.
void releaseTerminal();

// The last way out: the terminal as found, the last view written, typed-ahead keys
// dropped so that none meant for the program lands in the shell. Only once; until a new
// console calls beginTerminalUse(). Async-signal-safe.
void restoreTerminal();
void beginTerminalUse();
bool terminalRestored();

// Installs the handlers, once: before the first change to the terminal. With `jobControl`
// a stop, a continue and a change of the window's size are noted for the console to act on;
// without, they keep their defaults.
void installSignalHandlers(bool jobControl);

// What the handlers noted since the last look, each taken back as it is told.
struct NotedSignals {
  bool stop = false;
  bool continued = false;
  bool resized = false;
};
NotedSignals takeNotedSignals();

// A descriptor that becomes readable when a signal is noted, to wait on beside the input;
// -1 without handlers.
int signalWakeDescriptor();

// Stops the process as Ctrl-Z asked, the terminal released first; returns after fg.
void stopForTheShell();

// Runs `work` with every signal of ours held back, so that no handler restores halfway.
sigset_t handledSignals();
template <class Work>
void withSignalsBlocked(Work work) {
  const sigset_t blocked = handledSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &blocked, &before);
  work();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

#endif  // STANDINGS_CONSOLE_POSIX_TERMINAL_H_
