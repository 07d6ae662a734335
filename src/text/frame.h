// The screen cut to a window: what a full-screen view shows. A screen is drawn as lines of
// coloured text (RecordedScreen, a sink like any other, so the full-screen view and the
// whole screens of files and pipes come from the same drawing); the frame takes the lines
// that fit and cuts each at the window's width. No I/O here: the platform layers only write
// frames out.
//
// With H the screen's lines (6 above the table, one per team, 3 below) and a window of R
// rows: if H <= R the frame is the whole screen; otherwise the 6 lines above the table stay
// at the top, the 3 below it at the bottom, and the R - 9 rows between show the teams from
// the scroll offset on (0: the leaders). Every line is cut at the window's columns.
#ifndef STANDINGS_TEXT_FRAME_H_
#define STANDINGS_TEXT_FRAME_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/charset.h"
#include "text/screen_sink.h"

struct Window {
  size_t rows = 24;
  size_t columns = 80;
};

struct Span {
  Colour colour;
  std::string text;
};

// One line of a screen, as shown: its text in runs of one colour each.
struct ScreenLine {
  std::vector<Span> spans;
  size_t columns = 0;    // set by cutToWindow
  bool reverse = false;  // the whole line in reverse video: the row of the team followed
};

// Records a screen as lines of coloured text, with run log texts shown by `charset`.
class RecordedScreen : public ScreenSink {
 public:
  // Keeps at most `maxLineBytes` of each line: a frame shows no more than the window's
  // width of it, and a contest of a million problems has lines of megabytes.
  explicit RecordedScreen(const Charset& charset, size_t maxLineBytes = SIZE_MAX)
      : charset_(charset), maxLineBytes_(maxLineBytes) {}

  void write(std::string_view text) override;
  void setColour(Colour colour, std::string& pending) override;
  // A new screen: what was recorded goes.
  void clear(std::string& pending) override;
  const Charset* charset() const override { return &charset_; }

  const std::vector<ScreenLine>& lines() const { return lines_; }
  std::vector<ScreenLine>& lines() { return lines_; }

 private:
  void append(std::string_view text);

  const Charset& charset_;
  std::vector<ScreenLine> lines_;
  bool lineOpen_ = false;
  size_t maxLineBytes_;
  size_t lineBytes_ = 0;
  Colour colour_ = Colour::kGrey;
};

// The lines above and below the table.
inline constexpr size_t kLinesAboveTable = 6;
inline constexpr size_t kLinesBelowTable = 3;

// The team rows that a window shows at once: all of them when the screen fits.
size_t pageRows(Window window, size_t teams);

// The team rows a frame shows from the scroll offset (held within 0 and teams - pageRows).
struct RowRange {
  size_t first = 0;
  size_t count = 0;
};
RowRange frameRows(Window window, size_t teams, size_t offset);

// The lines of a screen drawn with just the rows of frameRows, cut to the window: the first
// `window.rows` of them, each cut at `window.columns` columns. Sets each line's columns.
std::vector<ScreenLine> cutToWindow(const std::vector<ScreenLine>& drawn, Window window,
                                    const Charset& charset);

// The bytes of a line that a frame of `window` can show at most: every character shown takes
// a column or more and at most four bytes (a mark of no width, which comes with one that has
// a width, a few more).
inline size_t frameLineBytes(Window window) { return window.columns * 16 + 64; }

// Shows team row `row` (counted in board order from the leaders) in reverse video, when
// the frame, cut from a screen drawn with the team rows `rows`, shows it.
void reverseTeamRow(std::vector<ScreenLine>& frame, RowRange rows, size_t row);

// Puts `hint` in the free space at the start of the last line (the credit line), in yellow.
void putHint(std::vector<ScreenLine>& drawn, std::string_view hint);

#endif  // STANDINGS_TEXT_FRAME_H_
