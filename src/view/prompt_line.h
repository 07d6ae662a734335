// The find prompt on the bottom line of the full-screen view: "/" and the text typed so far,
// followed by a hint while the text is empty, or a word that no name contains it.
#ifndef STANDINGS_VIEW_PROMPT_LINE_H_
#define STANDINGS_VIEW_PROMPT_LINE_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/charset.h"
#include "text/frame.h"

// The prompt for `text` (UTF-8, as typed) shown by `charset`, cut at `columns`. When the
// text does not fit, its start gives way: the end, where the typing goes on, stays in sight.
ScreenLine promptLine(std::string_view text, bool noMatch, const Charset& charset,
                      size_t columns);

// Puts `line` on the window's last row, in place of what the frame shows there; a frame
// shorter than the window gets blank lines down to it.
void putBottomLine(std::vector<ScreenLine>& frame, Window window, ScreenLine line);

#endif  // STANDINGS_VIEW_PROMPT_LINE_H_
