/*
 * Tells from the options what kind of live source the contest comes from, and opens it.
 * liveInputOf checks, in order, for --live, a contest server address, `-` for standard input, and
 * then a FIFO on disk. Anything else, including a path whose status cannot be read, is kNone and
 * is read whole. openLiveInput builds the source of that kind, and gets a server's password first
 * when a user is given.
 */
#include "app/live_input.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/message_text.h"
#include "console/password_prompt.h"
#include "input/contest_server_source.h"
#include "input/feed_url.h"
#include "input/growing_file_source.h"
#include "input/password_choice.h"
#include "input/stream_source.h"
#include "support/native_text.h"

LiveInput liveInputOf(const Options& options) {
  if (options.live) return LiveInput::kGrowingFile;
  const std::string& path = options.runlogPath;
  if (isContestAddress(path)) return LiveInput::kServer;
  if (path == "-") return LiveInput::kStandardInput;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(nativePath(path), error);
  // A status error is not reported here; the path is simply not a pipe.
  if (!error && std::filesystem::is_fifo(status)) return LiveInput::kPipe;
  return LiveInput::kNone;
}

std::unique_ptr<LiveSource> openLiveInput(LiveInput input, const Options& options, bool follow,
                                          const std::function<void()>& onChange) {
  LiveOptions live;
  live.onChange = onChange;
  switch (input) {
    case LiveInput::kServer: {
      ContestServer server;
      server.address = options.runlogPath;
      server.follow = follow;
      server.caFile = options.caFile;
      if (options.user) {
        server.user = *options.user;
        const FeedAddress address = feedAddressOf(options.runlogPath);
        // The address is parsed before any password is asked for, so a bad address is reported
        // without a prompt.
        if (!address.error.empty()) {
          writeErrorLine("standings: " + messageText(address.error));
          return nullptr;
        }
        // choosePassword gets the environment variable's value, the prompt's words and the asking
        // function. When it yields no password, its error is written and nothing is opened.
        const PasswordChoice choice =
            choosePassword(std::getenv(kPasswordVariable),
                           passwordPrompt(server.user, address.shown), askPassword);
        if (!choice.password) {
          writeErrorLine("standings: " + messageText(choice.error));
          return nullptr;
        }
        server.password = *choice.password;
      }
      return openContestServer(server, live);
    }
    case LiveInput::kStandardInput:
      return openStandardInput(live);
    case LiveInput::kPipe:
      return openStream(options.runlogPath, live);
    case LiveInput::kGrowingFile:
      return openGrowingFile(options.runlogPath, live);
    case LiveInput::kNone:
      break;
  }
  return nullptr;
}
