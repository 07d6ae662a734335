// Writes the full-screen view to console screen buffers: a frame drawn over the window of
// the program's own buffer, at once; and at the end the last frame as lines of text at the
// cursor of the buffer the program was started in, so that it stays there above the prompt.
#ifndef STANDINGS_CONSOLE_WIN32_FRAME_WRITER_H_
#define STANDINGS_CONSOLE_WIN32_FRAME_WRITER_H_

#include <windows.h>

#include <vector>

#include "console/win32/cells.h"
#include "console/win32/console_api.h"
#include "text/frame.h"

// Draws `frame` over the window of `buffer` in one write: every cell of the window, the
// rows and columns the frame leaves blank included, so nothing of an earlier frame stays.
bool drawFrame(Win32ConsoleApi& api, HANDLE buffer, const std::vector<ScreenLine>& frame,
               Window window, const CellText& text);

// Writes the last view (view/last_view.h) at the cursor of `buffer`: the lines of `frame` in
// their colours, each followed by a line end (unless it filled the width and the cursor is
// on the next line already); the attribute is grey again at the end.
bool writeLastView(Win32ConsoleApi& api, HANDLE buffer, const std::vector<ScreenLine>& frame,
                   Window window, const CellText& text);

#endif  // STANDINGS_CONSOLE_WIN32_FRAME_WRITER_H_
