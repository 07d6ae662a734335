// A screen sink for tests: keeps everything written, with each colour change and clearing
// shown in the text as a marker, so a test sees exactly where a colour falls.
#ifndef STANDINGS_TESTS_RECORDING_SINK_H_
#define STANDINGS_TESTS_RECORDING_SINK_H_

#include <string>

#include "text/screen_sink.h"

class RecordingSink : public ScreenSink {
 public:
  explicit RecordingSink(bool markers = false, bool terminal = false)
      : markers_(markers), terminal_(terminal) {}

  void write(std::string_view text) override {
    written.append(text);
    ++writes;
  }
  void setColour(Colour colour, std::string& pending) override {
    if (!markers_) return;
    switch (colour) {
      case Colour::kRed:
        pending += "{R}";
        break;
      case Colour::kGreen:
        pending += "{G}";
        break;
      case Colour::kYellow:
        pending += "{Y}";
        break;
      case Colour::kBlue:
        pending += "{B}";
        break;
      case Colour::kGrey:
        pending += "{-}";
        break;
      case Colour::kFirstSolve:
        pending += "{F}";
        break;
      case Colour::kBold:
        pending += "{b}";
        break;
      case Colour::kGold:
        pending += "{gold}";
        break;
      case Colour::kSilver:
        pending += "{silver}";
        break;
      case Colour::kBronze:
        pending += "{bronze}";
        break;
    }
  }
  void clear(std::string& pending) override {
    if (markers_) pending += "{clear}";
  }
  bool showsColours() const override { return markers_; }
  // A terminal shows run log texts as a UTF-8 terminal does.
  const Charset* charset() const override {
    static const Utf8Charset utf8;
    return terminal_ ? &utf8 : nullptr;
  }

  std::string written;
  int writes = 0;

 private:
  bool markers_;
  bool terminal_;
};

#endif  // STANDINGS_TESTS_RECORDING_SINK_H_
