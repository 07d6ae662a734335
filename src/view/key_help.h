// The key help of the full-screen view: one screen of what every key does (its lines come
// with the keys' bindings, app/keys.h), in a box drawn over the board (the board stays
// around it) until the next key.
#ifndef STANDINGS_VIEW_KEY_HELP_H_
#define STANDINGS_VIEW_KEY_HELP_H_

#include <string>
#include <vector>

#include "text/charset.h"
#include "text/frame.h"

// Draws `lines` in a box over `frame` (lines cut to `window` by cutToWindow), from its second
// line and third column, cut where the window is smaller; keeps each line's columns. The
// first line is the box's heading; the lines are ASCII. The box is drawn with line
// characters where `charset` shows UTF-8, else with + - |.
void overlayKeyHelp(std::vector<ScreenLine>& frame, Window window, const Charset& charset,
                    const std::vector<std::string>& lines);

// The columns [from, to) of a line of a frame, as a line of its own; a wide character that
// straddles either edge is a space in its columns there.
ScreenLine lineColumns(const ScreenLine& line, size_t from, size_t to, const Charset& charset);

#endif  // STANDINGS_VIEW_KEY_HELP_H_
