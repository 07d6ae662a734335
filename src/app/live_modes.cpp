#include "app/live_modes.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "app/boards.h"
#include "app/exports.h"
#include "app/key_loop.h"
#include "app/live_engine.h"
#include "app/live_run_cursor.h"
#include "app/message_text.h"
#include "app/navigation.h"
#include "console/console.h"
#include "input/input_format.h"
#include "input/live_feed.h"
#include "support/native_text.h"

namespace {

// What the live input's threads call when something changed: the console's waker once the
// console is open, a wait's signal, or nothing yet.
class ChangeRelay {
 public:
  void set(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(mutex_);
    call_ = std::move(call);
  }
  void operator()() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (call_) call_();
  }

 private:
  std::mutex mutex_;
  std::function<void()> call_;
};

std::function<void()> callerOf(const std::shared_ptr<ChangeRelay>& relay) {
  return [relay] { (*relay)(); };
}

// A wait until a time or until it is told something changed.
class ChangeSignal {
 public:
  void notify() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      changed_ = true;
    }
    signal_.notify_one();
  }
  void waitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    signal_.wait_until(lock, deadline, [this] { return changed_; });
    changed_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable signal_;
  bool changed_ = false;
};

// The input's format, from the bytes it gives first; how it failed when it did.
RecognisedInput recognised(LiveSource& source, const std::string& name,
                           const MemoryBudget& budget) {
  try {
    return recogniseInput(source, name, budget);
  } catch (const LoadError&) {
    if (source.failed()) throw LoadError(LoadError::Kind::kSourceFailed, name, source.error());
    throw;
  }
}

// A contest server gives an event feed or nothing the program can show.
void refuseUnfollowed(LiveInput input, const std::string& name) {
  if (input == LiveInput::kServer) {
    throw LoadError(LoadError::Kind::kNotAContest, name, "not a contest's event feed");
  }
}

// The contest of an input that is not followed, read on from where recognising it stopped.
ContestLoader restOf(LiveSource& source, RecognisedInput& input, const std::string& name) {
  return [&source, &input, &name](const MemoryBudget& budget) {
    try {
      return input.format->load(input.head, source, name, budget);
    } catch (const LoadError&) {
      if (source.failed()) throw LoadError(LoadError::Kind::kSourceFailed, name, source.error());
      throw;
    }
  };
}

// Waits for the feed's contest; the exit status when there is none to follow.
std::optional<int> waitedForContest(LiveFeed& live, const std::string& name) {
  try {
    if (live.waitForContest()) return std::nullopt;
    writeErrorLine("standings: " + messageText(live.error()));
    return 2;
  } catch (const LoadError& error) {
    reportLoadError(error);
    return error.exitStatus();
  } catch (const MemoryBudgetExceeded& error) {
    writeErrorLine("standings: " + messageText(name) + ": " + error.what());
    return 1;
  }
}

// What the reading noted, once the terminal is given back.
void reportNotes(const std::vector<std::string>& notes, const std::string& shownPath) {
  for (const std::string& note : notes) {
    writeErrorLine("standings: note: " + shownPath + ": " + messageText(note));
  }
}

// What stopped the reading before the feed's end (the memory budget), once the terminal is
// given back.
void reportStop(const LiveFeed& live, const std::string& shownPath) {
  const std::string status = live.statusText();
  if (status.rfind("stopped", 0) == 0) {
    writeErrorLine("standings: " + shownPath + ": reading " + status);
  }
}

// A live input opened to be followed, and its format told; the exit status when it failed.
struct Opened {
  std::unique_ptr<LiveSource> source;
  RecognisedInput head;
  std::optional<int> status;
};

Opened openFollowed(const Options& options, LiveInput input,
                    const std::function<void()>& onChange) {
  Opened opened;
  opened.source = openLiveInput(input, options, true, onChange);
  if (!opened.source) {
    opened.status = 2;
    return opened;
  }
  try {
    opened.head = recognised(*opened.source, options.runlogPath,
                             MemoryBudget(MemoryBudget::defaultLimit()));
    if (!opened.head.format->followed) refuseUnfollowed(input, options.runlogPath);
  } catch (const LoadError& error) {
    reportLoadError(error);
    opened.status = error.exitStatus();
  } catch (const MemoryBudgetExceeded& error) {
    writeErrorLine("standings: " + messageText(options.runlogPath) + ": " + error.what());
    opened.status = 1;
  }
  return opened;
}

// False, telling why, when --group names a group the contest does not have: a fault of the
// command line, told before the terminal is touched.
bool groupKnown(const Contest& contest, const Options& options) {
  if (!options.group || groupNamed(contest, *options.group)) return true;
  writeErrorLine("standings: " + unknownGroupError(contest, *options.group));
  return false;
}

}  // namespace

LoadedContest loadLiveInputNow(const Options& options, LiveInput input,
                               const MemoryBudget& budget) {
  const std::unique_ptr<LiveSource> source = openLiveInput(input, options, false, nullptr);
  if (!source) throw LoadError(LoadError::Kind::kSourceFailed, options.runlogPath, "");
  RecognisedInput head = recognised(*source, options.runlogPath, budget);
  if (!head.format->followed) refuseUnfollowed(input, options.runlogPath);
  return restOf(*source, head, options.runlogPath)(budget);
}

int viewLive(const Options& options, LiveInput input, const ShowWith& replay) {
  const std::string shownPath = messageText(options.runlogPath);
  const auto relay = std::make_shared<ChangeRelay>();
  Opened opened = openFollowed(options, input, callerOf(relay));
  if (opened.status) return *opened.status;
  std::unique_ptr<LiveSource>& source = opened.source;
  RecognisedInput& head = opened.head;
  const MemoryBudget budget(MemoryBudget::defaultLimit());
  if (!head.format->followed) {
    // A file that grows is shown as it stands; a pipe's rest is read to its end first.
    if (input == LiveInput::kGrowingFile) {
      source->stop();
      return replay(nullptr);
    }
    return replay(restOf(*source, head, options.runlogPath));
  }

  LiveFeed live(std::move(source), options.runlogPath, budget.limit());
  live.start(callerOf(relay), std::move(head.head));
  if (const std::optional<int> status = waitedForContest(live, options.runlogPath)) return *status;
  const Contest& contest = live.contest();
  int status = 0;
  std::vector<std::string> notes;
  if (!groupKnown(contest, options)) return 2;
  try {
    LiveRunCursor cursor(live, options.group);
    if (!followable(contest, cursor.standings(), options)) return 2;
    // Standard input carries the contest: the keys come from the terminal itself.
    const auto console =
        openConsole(ConsoleUse::kReplay, textsOf(contest),
                    input == LiveInput::kStandardInput ? KeyInput::kTerminal
                                                       : KeyInput::kStandardInput);
    relay->set(console->waker());
    // What came while the console was opened woke nothing.
    (*relay)();
    KeyLoopOptions loop;
    loop.notice = cutShortNotice(live.report());
    loop.follow = options.follow.value_or(std::string());
    loop.medals = options.ceremony.medals;
    runKeyLoop(contest, cursor, *console, loop);
    relay->set(nullptr);
    live.stop();
    console->finish();
    status = succeeded(*console) ? 0 : 1;
    notes = cursor.notes();
  } catch (const std::bad_alloc&) {
    relay->set(nullptr);
    writeErrorLine("standings: " + shownPath + ": not enough memory to show the contest");
    return 1;
  }
  for (std::string& note : live.takeNotes()) notes.push_back(std::move(note));
  reportNotes(notes, shownPath);
  reportStop(live, shownPath);
  reportPassedOver(contest, live.report(), shownPath);
  return status;
}

int exportLive(const Options& options, LiveInput input, const ShowWith& once) {
  // A file read whole is complete as it stands: written once.
  if (input == LiveInput::kNone) return once(nullptr);
  const std::string shownPath = messageText(options.runlogPath);
  const auto relay = std::make_shared<ChangeRelay>();
  Opened opened = openFollowed(options, input, callerOf(relay));
  if (opened.status) return *opened.status;
  std::unique_ptr<LiveSource>& source = opened.source;
  RecognisedInput& head = opened.head;
  MemoryBudget budget(MemoryBudget::defaultLimit());
  if (!head.format->followed) {
    if (input == LiveInput::kGrowingFile) {
      source->stop();
      return once(nullptr);
    }
    return once(restOf(*source, head, options.runlogPath));
  }

  const auto signal = std::make_shared<ChangeSignal>();
  relay->set([signal] { signal->notify(); });
  LiveFeed live(std::move(source), options.runlogPath, budget.limit());
  live.start(callerOf(relay), std::move(head.head));
  if (const std::optional<int> status = waitedForContest(live, options.runlogPath)) return *status;
  const Contest& contest = live.contest();
  if (!groupKnown(contest, options)) return 2;
  try {
    LiveEngine engine(live, options.group);
    const std::chrono::seconds period(options.everySeconds);
    auto next = std::chrono::steady_clock::now();
    while (true) {
      // Asked before the update, so that what came before the end is in the last write.
      const bool ended = live.ended();
      engine.update(INT32_MAX);
      const auto now = std::chrono::steady_clock::now();
      if (ended || now >= next) {
        engine.engine().at(lastCursor(contest.runs));
        // The page loads itself again as long as it may change.
        const int32_t refresh = ended ? 0 : options.everySeconds;
        if (!writeStandingsExport(options, contest, engine.engine(), budget, refresh)) {
          live.stop();
          return 1;
        }
        next = now + period;
      }
      if (ended) break;
      signal->waitUntil(next);
    }
  } catch (const std::bad_alloc&) {
    writeErrorLine("standings: " + shownPath + ": not enough memory to show the contest");
    return 1;
  }
  std::vector<std::string> notes = live.takeNotes();
  reportNotes(notes, shownPath);
  reportStop(live, shownPath);
  reportPassedOver(contest, live.report(), shownPath);
  return 0;
}
