// Reads a live source and writes what it hands on, for the live tests to watch:
//
//   source_cat [OPTIONS] SOURCE
//
// SOURCE is `-` (standard input), a contest server's address (http:// or https://), or the
// path of a pipe or FIFO; with --live, a file that grows. The bytes go to standard output as
// they come; between them, each on a line of its own, what else happened:
//
//   @@ status: TEXT       the source's status changed (connecting, live, reconnecting (try N), ended)
//   @@ note: TEXT         a note of the source
//   @@ start over         what was written so far is void: the input comes again from its start
//   @@ end                the source ended (after a stop too)
//   @@ error: TEXT        the source failed
//
// Options: --live; --once (stream=false); --user NAME (the password from STANDINGS_PASSWORD,
// else asked on the terminal); --cacert FILE; --dead-link-ms, --retry-ms, --longest-retry-ms,
// --poll-ms, --longest-line (the source's times and sizes); --room N (bytes a read asks
// for); --stop-file PATH (another thread calls stop() once PATH exists); --stop-after TEXT
// (stop() once a read brings TEXT); --quiet (the bytes alone, no @@ lines).
//
// Exit status: 0 at the end or after a stop, 2 when the source failed before its first
// byte, 1 when it failed after.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/password_prompt.h"
#include "input/contest_server_source.h"
#include "input/feed_url.h"
#include "input/growing_file_source.h"
#include "input/live_source.h"
#include "input/password_choice.h"
#include "input/stream_source.h"

namespace {

struct Settings {
  std::string source;
  bool live = false;
  bool once = false;
  bool quiet = false;
  std::string user;
  std::string caFile;
  std::string stopFile;
  std::string stopAfter;
  std::size_t room = 65536;
  LiveOptions options;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr, "source_cat: %s\n", why);
  std::exit(64);
}

Settings parse(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(("a value after " + argument).c_str());
      return argv[++i];
    };
    if (argument == "--live") {
      settings.live = true;
    } else if (argument == "--once") {
      settings.once = true;
    } else if (argument == "--quiet") {
      settings.quiet = true;
    } else if (argument == "--user") {
      settings.user = value();
    } else if (argument == "--cacert") {
      settings.caFile = value();
    } else if (argument == "--stop-file") {
      settings.stopFile = value();
    } else if (argument == "--stop-after") {
      settings.stopAfter = value();
    } else if (argument == "--room") {
      settings.room = std::stoul(value());
    } else if (argument == "--dead-link-ms") {
      settings.options.timing.deadLinkMs = std::stoi(value());
    } else if (argument == "--retry-ms") {
      settings.options.timing.firstRetryMs = std::stoi(value());
    } else if (argument == "--longest-retry-ms") {
      settings.options.timing.longestRetryMs = std::stoi(value());
    } else if (argument == "--poll-ms") {
      settings.options.timing.pollMs = std::stoi(value());
    } else if (argument == "--longest-line") {
      settings.options.longestLine = std::stoul(value());
    } else if (settings.source.empty() && (argument == "-" || argument.compare(0, 2, "--") != 0)) {
      settings.source = argument;
    } else {
      usage(("unknown argument " + argument).c_str());
    }
  }
  if (settings.source.empty()) usage("no source");
  return settings;
}

// Standard output, the bytes and the @@ lines in the order they happened.
class Output {
 public:
  explicit Output(bool quiet) : quiet_(quiet) {}
  void bytes(const char* data, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fwrite(data, 1, size, stdout);
    if (size > 0) midLine_ = data[size - 1] != '\n';
    std::fflush(stdout);
  }
  void event(const std::string& text) {
    if (quiet_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::printf("%s@@ %s\n", midLine_ ? "\n" : "", text.c_str());
    midLine_ = false;
    std::fflush(stdout);
  }

 private:
  std::mutex mutex_;
  const bool quiet_;
  bool midLine_ = false;
};

std::unique_ptr<LiveSource> openSource(const Settings& settings, const LiveOptions& options) {
  if (settings.live) return openGrowingFile(settings.source, options);
  if (settings.source == "-") return openStandardInput(options);
  if (!isContestAddress(settings.source)) return openStream(settings.source, options);
  ContestServer server;
  server.address = settings.source;
  server.follow = !settings.once;
  server.user = settings.user;
  server.caFile = settings.caFile;
  if (!server.user.empty()) {
    const PasswordChoice choice = choosePassword(
        std::getenv(kPasswordVariable),
        passwordPrompt(server.user, feedAddressOf(server.address).shown), askPassword);
    if (!choice.password) {
      std::fprintf(stderr, "source_cat: %s\n", choice.error.c_str());
      std::exit(2);
    }
    server.password = *choice.password;
  }
  return openContestServer(server, options);
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = parse(argc, argv);
  Output output(settings.quiet);

  // The source's changes, told on its reading thread or one of its own.
  LiveSource* watched = nullptr;
  std::mutex watching;
  LiveStatus shown{LiveState::kConnecting, -1};
  LiveOptions options = settings.options;
  options.onChange = [&watched, &watching, &shown, &output] {
    std::lock_guard<std::mutex> lock(watching);
    const LiveStatus status = watched->status();
    if (!(status == shown)) {
      shown = status;
      output.event("status: " + liveStatusText(status));
    }
    for (const std::string& note : watched->takeNotes()) output.event("note: " + note);
  };
  std::unique_ptr<LiveSource> source = openSource(settings, options);
  watched = source.get();
  // The status a source starts in is asked, not told.
  options.onChange();

  std::atomic<bool> done{false};
  std::thread stopper;
  if (!settings.stopFile.empty()) {
    stopper = std::thread([&] {
      while (!done) {
        std::error_code error;
        if (std::filesystem::exists(settings.stopFile, error)) {
          source->stop();
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }

  std::vector<char> buffer(settings.room);
  bool anyByte = false;
  while (true) {
    const std::size_t got = source->read(buffer.data(), buffer.size());
    if (got > 0) {
      anyByte = true;
      output.bytes(buffer.data(), got);
      if (!settings.stopAfter.empty() &&
          std::string(buffer.data(), got).find(settings.stopAfter) != std::string::npos) {
        source->stop();
      }
      continue;
    }
    if (source->startedOver()) {
      output.event("start over");
      continue;
    }
    break;
  }
  done = true;
  if (stopper.joinable()) stopper.join();
  if (source->failed()) {
    output.event("error: " + source->error());
    std::fprintf(stderr, "source_cat: %s\n", source->error().c_str());
    return anyByte ? 1 : 2;
  }
  output.event("end");
  return 0;
}
