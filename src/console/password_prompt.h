// A password asked on the terminal without echo, the terminal's own (POSIX: /dev/tty;
// Windows: the console's input and output), whatever standard input and output are.
//
// The prompt is written, a line is read with echo off, and the terminal's mode is given
// back on every way out: the answer, the end of input, Ctrl+C and the other signals that end
// the program (given back before the program ends as it would have), a stop with Ctrl+Z
// (given back while stopped, echo off again and the prompt again after). One implementation
// per OS: posix/password_prompt.cpp, win32/password_prompt.cpp.
#ifndef STANDINGS_CONSOLE_PASSWORD_PROMPT_H_
#define STANDINGS_CONSOLE_PASSWORD_PROMPT_H_

#include <optional>
#include <string>

// The line typed, without its line end (UTF-8 on Windows); nothing when there is no terminal
// or the input ended before a line did.
std::optional<std::string> askPassword(const std::string& prompt);

#endif  // STANDINGS_CONSOLE_PASSWORD_PROMPT_H_
