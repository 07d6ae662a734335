// Where the screen's text goes, and how colours reach the display there: a terminal takes
// them as bytes within the text, the Windows console as calls between two writes, a file or
// pipe not at all. One implementation per kind of output.
#ifndef STANDINGS_TEXT_SCREEN_SINK_H_
#define STANDINGS_TEXT_SCREEN_SINK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/charset.h"

// The roles of the screen's text, each a console text attribute: bright foregrounds on
// black, and the ordinary light grey. Blue is for what is hidden (a ceremony's pending
// cells): it must not look like solved to a colour-blind viewer, as yellow would.
//
// Some roles are more than a colour, and only the full-screen view uses them: the first
// solve of a problem stands out by a background (bright white on dark green; reversed where
// colours are not wanted), the team of the last applied run by its name in bold (bright
// white on the Windows console, which has no bold), and a ceremony's medals by theirs: black
// on bright yellow for gold, on light grey for silver, on dark yellow (the brown of the
// 16-colour palettes) for bronze; each reversed where colours are not wanted.
enum class Colour : uint8_t {
  kRed = 12,
  kGreen = 10,
  kYellow = 14,
  kGrey = 7,
  kBlue = 9,
  kFirstSolve = 0x2F,  // BACKGROUND_GREEN with a bright white foreground
  kBold = 15,
  kGold = 0xE0,    // BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_INTENSITY, black
  kSilver = 0x70,  // BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE, black
  kBronze = 0x60,  // BACKGROUND_RED | BACKGROUND_GREEN, black
};

// True for a role that sets more than a foreground: a terminal must reset before another.
constexpr bool hasAttributes(Colour colour) {
  return colour == Colour::kFirstSolve || colour == Colour::kBold || colour == Colour::kGold ||
         colour == Colour::kSilver || colour == Colour::kBronze;
}

// True for a role shown in reverse video where colours are not wanted: one that stands out
// by its background.
constexpr bool reversedWithoutColour(Colour colour) {
  return colour == Colour::kFirstSolve || colour == Colour::kGold || colour == Colour::kSilver ||
         colour == Colour::kBronze;
}

class ScreenSink {
 public:
  virtual ~ScreenSink() = default;

  // Takes the text written since the last hand-over; called at every line end. The sink
  // may hold it back until flush().
  virtual void write(std::string_view text) = 0;

  // Hands over everything held back: the end of a screen.
  virtual void flush() {}

  // Makes `colour` apply to everything appended to `pending` from now on. A sink with
  // in-band colours appends its bytes; one that colours out of band first writes `pending`
  // (leaving it empty), so that the change falls exactly between two characters.
  virtual void setColour(Colour colour, std::string& pending) = 0;

  // A new screen begins. No output clears its display for it (the full-screen views draw in
  // screens of their own, and whole screens follow one another); a sink that records a
  // screen starts afresh. Takes `pending` in the manner of setColour.
  virtual void clear(std::string& pending) = 0;

  // False when colour changes do not reach this output at all (a file or pipe); the stream
  // then skips them, which on a large screen is thousands of calls and hand-overs. Asked
  // once, when a stream is made on the sink, so the answer must not change.
  virtual bool showsColours() const { return true; }

  // How texts from the run log are shown here (charset.h); null where they go byte for
  // byte, a byte a column (a file or pipe).
  virtual const Charset* charset() const { return nullptr; }

  // True once the output could not be written; nothing more will reach it.
  virtual bool failed() const { return false; }
};

#endif  // STANDINGS_TEXT_SCREEN_SINK_H_
