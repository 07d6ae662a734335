// standings [OPTIONS] [RUNLOG]: replays a programming contest from its run log. Right arrow
// (or M) applies the next submission, left arrow (or K) takes the last one back, Esc ends;
// --help tells the rest.
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "console/console.h"
#include "support/native_text.h"

int main(int argc, char** argv) {
  guardStandardStreams();
  const std::vector<std::string> given = programArguments(argc, argv);
  const std::vector<std::string_view> args(given.begin(), given.end());
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    writeErrorLine("standings: " + parsed.error + " (see 'standings --help')");
    return 2;
  }
  return runProgram(parsed.options);
}
