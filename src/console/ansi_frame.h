// Frames as bytes for a terminal that follows ANSI (ECMA-48) and xterm's private modes. The
// whole protocol of the full-screen view:
//
//   ESC [ ? 1 0 4 9 h / l   enter / leave the alternate screen
//   ESC [ ? 2 5 l / h       hide / show the cursor
//   ESC [ H                 cursor to the top-left corner
//   ESC [ K                 erase to the end of the line
//   ESC [ J                 erase to the end of the screen
//   ESC [ 9 1 m  ESC [ 9 2 m  ESC [ 9 3 m  ESC [ 9 4 m   bright red, green, yellow, blue
//   ESC [ 9 7 ; 4 2 m       bright white on green: a problem's first solve
//   ESC [ 1 m               bold: the team of the last applied run
//   ESC [ 3 0 ; 1 0 3 m  ESC [ 3 0 ; 4 7 m  ESC [ 3 0 ; 4 3 m
//                           black on bright yellow, light grey, dark yellow: a ceremony's
//                           gold, silver and bronze
//   ESC [ 7 m / 2 7 m       reverse video on / off (the row of the team followed; a first
//                           solve or a medal where colours are not wanted)
//   ESC [ 0 m               the terminal's normal colour (grey), and no attributes
//
// Nothing here clears the normal screen or its scrollback.
#ifndef STANDINGS_CONSOLE_ANSI_FRAME_H_
#define STANDINGS_CONSOLE_ANSI_FRAME_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/frame.h"

inline constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h\x1b[?25l";
inline constexpr std::string_view kLeaveAlternateScreen = "\x1b[0m\x1b[?1049l\x1b[?25h";
inline constexpr std::string_view kNormalColour = "\x1b[0m";

// The sequence that makes text `colour`; grey is the terminal's normal colour.
std::string_view ansiColour(Colour colour);

// Appends what turns text in `from` into text in `to`. With `colours` off only the roles
// that are more than a colour show: a first solve and a medal reversed, the bold name bold.
void appendColourChange(Colour from, Colour to, bool colours, std::string& out);

// Draws `frame` over the window from the top-left corner: each line followed by an erase
// to its end (unless it fills the width, where an erase could take its last character), and
// the screen below the last line erased. Colours only where `colours`.
std::string ansiFrame(const std::vector<ScreenLine>& frame, Window window, bool colours);

// The frame as lines for the normal screen, at the cursor: each line ends in CR LF, so the
// shell's prompt comes after the last; the colour is normal again at the end.
std::string ansiLastView(const std::vector<ScreenLine>& frame, Window window, bool colours);

#endif  // STANDINGS_CONSOLE_ANSI_FRAME_H_
