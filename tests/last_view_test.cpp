#include "console/last_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes the walk down as text: {r} {g} {y} {b} {f} {B} {m} {.} for the colours ({m}: a
// medal), | for a line end, + for one that filled the width.
class Transcript : public LastViewWriter {
 public:
  void setColour(Colour colour) override {
    switch (colour) {
      case Colour::kRed:
        text += "{r}";
        break;
      case Colour::kGreen:
        text += "{g}";
        break;
      case Colour::kYellow:
        text += "{y}";
        break;
      case Colour::kBlue:
        text += "{b}";
        break;
      case Colour::kGrey:
        text += "{.}";
        break;
      case Colour::kFirstSolve:
        text += "{f}";
        break;
      case Colour::kBold:
        text += "{B}";
        break;
      case Colour::kGold:
      case Colour::kSilver:
      case Colour::kBronze:
        text += "{m}";
        break;
    }
  }
  void write(std::string_view written) override { text.append(written); }
  void endLine(bool filled) override { text += filled ? "+" : "|"; }
  std::string text;
};

ScreenLine line(std::vector<Span> spans, size_t columns) {
  ScreenLine made;
  made.spans = std::move(spans);
  made.columns = columns;
  return made;
}

TEST(LastView, EachLineInItsColoursGreyAgainBeforeItsEnd) {
  struct Case {
    const char* what;
    std::vector<ScreenLine> frame;
    std::string walk;
  };
  const Case cases[] = {
      {"no lines", {}, ""},
      {"grey only", {line({{Colour::kGrey, "ab"}}, 2), line({}, 0)}, "ab||"},
      {"a colour and back",
       {line({{Colour::kGrey, "1 "}, {Colour::kGreen, "+"}, {Colour::kGrey, " x"}}, 4)},
       "1 {g}+{.} x|"},
      {"a colour to the end of the line",
       {line({{Colour::kRed, "-1"}}, 2), line({{Colour::kRed, "-2"}}, 2)},
       "{r}-1{.}|{r}-2{.}|"},
      {"a change of colour only where it changes",
       {line({{Colour::kYellow, "a"}, {Colour::kYellow, "b"}, {Colour::kRed, "c"}}, 3)},
       "{y}ab{r}c{.}|"},
      {"a line that fills the width", {line({{Colour::kGrey, "abcde"}}, 5)}, "abcde+"},
  };
  for (const Case& c : cases) {
    Transcript transcript;
    writeLastView(c.frame, Window{5, 5}, transcript);
    EXPECT_EQ(transcript.text, c.walk) << c.what;
  }
}

}  // namespace
