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
#include "support/native_text.h"

namespace {

// Help and version on standard output; a reader that went away is a failure.
int print(const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  guardStandardStreams();
  const std::vector<std::string> given = programArguments(argc, argv);
  const std::vector<std::string_view> args(given.begin(), given.end());
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    writeErrorLine("standings: " + parsed.error + " (see 'standings --help')");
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
