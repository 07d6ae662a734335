// A child process for the timing programs, as a user would start the program (Linux only).
#ifndef STANDINGS_BENCH_CHILD_PROCESS_H_
#define STANDINGS_BENCH_CHILD_PROCESS_H_

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

struct ChildResult {
  bool ok = false;         // it ended with status 0
  long maxRssKib = 0;      // its peak resident set
  double cpuSeconds = 0;   // user and system, all threads
};

// Runs `argv` in `directory` (empty: this one) with standard input from `input`, standard
// output to /dev/null, and waits for it.
// posix_spawn, not fork: a fork would leave this process's heap copy-on-write, and the next
// load timed here would pay a page fault for every page it writes again.
inline ChildResult runChild(const std::vector<std::string>& argv,
                            const std::string& directory = std::string(),
                            const std::string& input = "/dev/null") {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t child = 0;
  const int failed = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return {};
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return ChildResult{WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss,
                     seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

#endif  // STANDINGS_BENCH_CHILD_PROCESS_H_
