// standings [OPTIONS] [RUNLOG]: replays a programming contest from its run log. Right arrow
// (or M) applies the next submission, left arrow (or K) takes the last one back, Esc ends;
// --help tells the rest.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "console/console.h"

namespace {

// Help and version on standard output; a reader that went away is a failure.
int print(const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  guardStandardStreams();
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "standings: %s (see 'standings --help')\n", parsed.error.c_str());
    return 2;
  }
  switch (parsed.options.action) {
    case Options::Action::kHelp:
      return print(usageText(consoleHelpNote()));
    case Options::Action::kVersion:
      return print(versionText());
    case Options::Action::kReplay:
      break;
  }
  return runProgram(parsed.options);
}
