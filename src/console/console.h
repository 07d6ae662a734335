// The program's hold on its console: the screen output and the key input, set up for the
// replay when it is opened and given back as found on every way out. One implementation per
// OS, each behind openConsole (posix/, win32/).
//
// On a terminal (or the Windows console) the replay is a full-screen view: frames cut to the
// window, drawn in a screen of the program's own, with the last one left on the normal
// screen at the end. Everywhere else (a file, a pipe, a terminal that cannot move its
// cursor) whole screens go one after another to screen().
#ifndef STANDINGS_CONSOLE_CONSOLE_H_
#define STANDINGS_CONSOLE_CONSOLE_H_

#include <functional>
#include <string>
#include <memory>
#include <string_view>
#include <vector>

#include "console/key.h"
#include "text/charset.h"
#include "text/frame.h"
#include "text/screen_sink.h"
#include "text/text_encoding.h"

enum class ConsoleUse {
  kReplay,     // keys, and the standings after each
  kOneScreen,  // one screen, no keys: never full-screen, never clearing
};

struct ConsoleEvent {
  enum class Kind {
    kKey,      // `key` was pressed
    kResize,   // the window changed its size
    kResume,   // the program was stopped and goes on: draw everything again
    kTimeout,  // nothing came within the time given
    kEnd,      // the input has ended or failed, or the output can no longer be written
    kWake,     // the waker was called: something else the view shows has changed
  };
  Kind kind = Kind::kTimeout;
  Key key{};
};

// The program's console as the replay uses it; tests put a fake of their own in its place.
class ConsoleIo {
 public:
  virtual ~ConsoleIo() = default;

  // True when the replay is a full-screen view: frames through showFrame(). Otherwise whole
  // screens go to screen().
  virtual bool fullScreen() const = 0;
  // True when keys come from a person at the console: there is time to play in.
  virtual bool interactive() const = 0;

  // Standard output, for whole screens.
  virtual ScreenSink& screen() = 0;

  // For the full-screen view: how run log texts are shown, the window's size as it is now,
  // and a frame drawn at once, which then stays as the last view.
  virtual const Charset& charset() const = 0;
  virtual Window window() const = 0;
  virtual void showFrame(const std::vector<ScreenLine>& frame, Window window) = 0;

  // Waits up to `timeoutMs` (-1: without limit; 0: takes only what is there already) for
  // the next key or change.
  virtual ConsoleEvent nextEvent(int timeoutMs) = 0;

  // True once the output could not be written.
  virtual bool failed() const = 0;
  // True when it failed because its reader went away (a pipe closed early, as `head` closes
  // it): the end of the output, and no fault.
  virtual bool readerWentAway() const { return false; }
  // Why the output failed, for a message ("No space left on device"); empty where there is
  // nothing to say: it did not fail, or its reader went away, which is no fault.
  virtual std::string failure() const { return std::string(); }

  // A call that wakes the wait of nextEvent from any thread: the wait under way, or else the
  // next, returns kWake (once for any number of calls before it). For a contest that grows
  // while it is shown. It must not be called once the console is gone. Empty where the
  // console cannot be woken; the caller then looks again now and then.
  virtual std::function<void()> waker() { return {}; }

  // Gives back the console as it was found, with the last view of the full-screen view left
  // on the normal screen. Harmless to call again; the console's destructor calls it.
  virtual void finish() = 0;
};

// Where the keys come from.
enum class KeyInput {
  kStandardInput,  // standard input: a terminal's keys, or the bytes of a file or pipe
  // The terminal itself (POSIX: /dev/tty; Windows: the console's input, CONIN$), for when
  // standard input carries the contest. Without a terminal there are no keys: the console's
  // input has ended, as a pipe's does.
  kTerminal,
};

// The console of this process, set up for `use`. `texts` tells what the run log's texts are
// written in, for a console that must be told which character set to show (the Windows
// console); asked only there, as it reads every text. A terminal shows its locale's.
std::unique_ptr<ConsoleIo> openConsole(ConsoleUse use, const std::function<TextEncoding()>& texts,
                                       KeyInput keys = KeyInput::kStandardInput);

// Makes sure standard input, output and error are open (on the null device where one was
// closed), so that no file the program opens takes their place. Call it first of all.
void guardStandardStreams();

// What --help says about this platform's console; may be empty.
std::string_view consoleHelpNote();

#endif  // STANDINGS_CONSOLE_CONSOLE_H_
