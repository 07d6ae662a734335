// What the console does with the terminal apart from standard input, for tty_test.py to run
// on a pseudo-terminal of its own:
//
//   producer | tty_probe keys > out.txt
//
// reads standard input to its end and writes `contest: N bytes`, then opens the console for a
// replay with KeyInput::kTerminal, as a program following a contest from a pipe does, and
// writes `key NAME` for each key until `q` or the end of the keys (`keys ended`).
//
//   producer | tty_probe password PROMPT > out.txt
//
// reads standard input to its end too (the test takes the terminal's modes meanwhile), then
// asks for a password on the terminal and writes `password: TEXT`, or `no password`.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/password_prompt.h"

namespace {

std::string nameOf(const Key& key) {
  switch (key.name) {
    case KeyName::kCharacter:
      return key.character < 128 ? std::string(1, static_cast<char>(key.character)) : "other";
    case KeyName::kRight:
      return "right";
    case KeyName::kLeft:
      return "left";
    case KeyName::kEscape:
      return "escape";
    default:
      return "other";
  }
}

}  // namespace

// Standard input, read to its end: its size.
std::size_t readStandardInput() {
  std::size_t bytes = 0;
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin)) bytes += got;
  return bytes;
}

int keys() {
  std::printf("contest: %zu bytes\n", readStandardInput());
  std::fflush(stdout);
  std::unique_ptr<ConsoleIo> console =
      openConsole(ConsoleUse::kReplay, [] { return TextEncoding::kOther; }, KeyInput::kTerminal);
  std::printf("interactive: %s\n", console->interactive() ? "yes" : "no");
  std::fflush(stdout);
  while (true) {
    const ConsoleEvent event = console->nextEvent(-1);
    if (event.kind == ConsoleEvent::Kind::kEnd) {
      std::printf("keys ended\n");
      break;
    }
    if (event.kind != ConsoleEvent::Kind::kKey) continue;
    std::printf("key %s\n", nameOf(event.key).c_str());
    std::fflush(stdout);
    if (event.key.is(U'q')) break;
  }
  console->finish();
  std::fflush(stdout);
  return 0;
}

int main(int argc, char** argv) {
  guardStandardStreams();
  if (argc == 2 && std::strcmp(argv[1], "keys") == 0) return keys();
  if (argc == 3 && std::strcmp(argv[1], "password") == 0) {
    readStandardInput();
    const std::optional<std::string> password = askPassword(argv[2]);
    if (password) {
      std::printf("password: %s\n", password->c_str());
    } else {
      std::printf("no password\n");
    }
    return 0;
  }
  std::fprintf(stderr, "usage: tty_probe keys | tty_probe password PROMPT\n");
  return 64;
}
