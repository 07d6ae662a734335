// Texts from outside (paths, arguments) as they go into a one-line message on standard
// error: a file name may hold escape sequences that would retitle the window or clear the
// screen, or a line feed that would split the message. Such characters are written escaped,
// so that the message stays one harmless line:
//
//   line feed, tab, carriage return          \n \t \r
//   any other C0 control, and DEL            \ and three octal digits: \033, \000, \177
//   a byte that is no part of valid UTF-8    \x and two hex digits: \xff
//   a C1 control, a bidirectional control,   \u and four hex digits: \u009b, \u202e, \u2028
//   the line and paragraph separators
//
// Everything else, valid UTF-8 included, stays as it is. So does a backslash: a Windows path
// reads as it was typed, at the price that an escape cannot be told from the same text
// typed out (the message is for a reader, not to be decoded).
#ifndef STANDINGS_APP_MESSAGE_TEXT_H_
#define STANDINGS_APP_MESSAGE_TEXT_H_

#include <string>
#include <string_view>

std::string messageText(std::string_view text);

#endif  // STANDINGS_APP_MESSAGE_TEXT_H_
