// A console for tests of the key loop: it hands out scripted events and counts what is
// drawn.
#ifndef STANDINGS_TESTS_FAKE_CONSOLE_H_
#define STANDINGS_TESTS_FAKE_CONSOLE_H_

#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "recording_sink.h"

// `waiting` events are there at once (a poll finds them); `later` ones come one at a time,
// each after a wait; after them the input ends.
class FakeConsole : public ConsoleIo {
 public:
  explicit FakeConsole(bool fullScreen) : fullScreen_(fullScreen), sink_(true) {}

  bool fullScreen() const override { return fullScreen_; }
  bool interactive() const override { return fullScreen_; }
  ScreenSink& screen() override { return sink_; }
  const Charset& charset() const override { return charset_; }
  Window window() const override { return size; }
  void showFrame(const std::vector<ScreenLine>& frame, Window) override {
    ++frames;
    lastFrame = frame;
    shown.push_back(frame);
  }
  ConsoleEvent nextEvent(int timeoutMs) override {
    if (waiting.empty() && timeoutMs != 0 && !later.empty()) {
      waiting.push_back(later.front());
      later.pop_front();
    }
    if (waiting.empty()) {
      return timeoutMs == 0 || !later.empty() ? ConsoleEvent{}
                                              : ConsoleEvent{ConsoleEvent::Kind::kEnd};
    }
    ConsoleEvent event = waiting.front();
    waiting.pop_front();
    ++eventsTaken;
    return event;
  }
  bool failed() const override { return false; }
  void finish() override {}

  // Every whole screen written, with colour markers.
  const std::string& written() const { return sink_.written; }
  int screens() const {
    int count = 0;
    for (size_t at = sink_.written.find("{clear}"); at != std::string::npos;
         at = sink_.written.find("{clear}", at + 1)) {
      ++count;
    }
    return count;
  }

  static ConsoleEvent key(KeyName name) { return {ConsoleEvent::Kind::kKey, Key::named(name)}; }
  static ConsoleEvent key(char32_t character) {
    return {ConsoleEvent::Kind::kKey, characterKey(character)};
  }

  std::deque<ConsoleEvent> waiting;
  std::deque<ConsoleEvent> later;
  Window size{24, 80};
  int frames = 0;
  int eventsTaken = 0;
  std::vector<ScreenLine> lastFrame;
  std::vector<std::vector<ScreenLine>> shown;  // every frame, in order

 private:
  bool fullScreen_;
  RecordingSink sink_;
  Utf8Charset charset_;
};

#endif  // STANDINGS_TESTS_FAKE_CONSOLE_H_
