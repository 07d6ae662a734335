// The key help of the full-screen view: one screen of what every key does, in a box drawn
// over the board (the board stays around it) until the next key.
#ifndef STANDINGS_VIEW_KEY_HELP_H_
#define STANDINGS_VIEW_KEY_HELP_H_

#include <string>
#include <vector>

#include "text/charset.h"
#include "text/frame.h"

// Whose keys: a replay's steps go over submissions, a ceremony's over the results revealed.
enum class KeyHelp { kReplay, kCeremony };

// The help's lines, without the box.
const std::vector<std::string>& keyHelpLines(KeyHelp which = KeyHelp::kReplay);

// Draws the help in a box over `frame` (lines cut to `window` by cutToWindow), from its
// second line and third column, cut where the window is smaller; keeps each line's columns.
// The box is drawn with line characters where `charset` shows UTF-8, else with + - |.
void overlayKeyHelp(std::vector<ScreenLine>& frame, Window window, const Charset& charset,
                    KeyHelp which = KeyHelp::kReplay);

// The columns [from, to) of a line of a frame, as a line of its own; a wide character that
// straddles either edge is a space in its columns there.
ScreenLine lineColumns(const ScreenLine& line, size_t from, size_t to, const Charset& charset);

#endif  // STANDINGS_VIEW_KEY_HELP_H_
