#include "input/input_format.h"

#include <cerrno>
#include <cstring>

#include "input/feed_contest.h"
#include "input/feed_loader.h"
#include "input/runlog_loader.h"

namespace {

Recognition anything(std::string_view, bool) { return Recognition::kYes; }

// An input is read this much at a time while its format is not told (blanks before a feed's
// first '{' may run on).
constexpr std::size_t kRead = 4096;

}  // namespace

const std::vector<InputFormat>& inputFormats() {
  static const std::vector<InputFormat> formats = {
      {"event feed", recogniseFeed, loadFeed, &kFeedScoring,
       {"event-feed.ndjson", "event-feed.json"}, true},
      {"run log", anything, loadRunlog, &kRunlogScoring, {}, false},
  };
  return formats;
}

const InputFormat& formatOf(std::string_view head) {
  for (const InputFormat& format : inputFormats()) {
    if (format.recognise(head, true) == Recognition::kYes) return format;
  }
  return inputFormats().back();
}

RecognisedInput recogniseInput(ByteSource& source, const std::string& name,
                               const MemoryBudget& budget) {
  RecognisedInput input;
  bool whole = false;
  while (true) {
    bool undecided = false;
    for (const InputFormat& candidate : inputFormats()) {
      const Recognition recognition = candidate.recognise(input.head, whole);
      if (recognition == Recognition::kYes) input.format = &candidate;
      undecided = recognition == Recognition::kUndecided;
      if (recognition != Recognition::kNo) break;
    }
    if (input.format != nullptr) return input;
    if (!undecided) {  // no format takes it: the last is meant to take anything
      input.format = &inputFormats().back();
      return input;
    }
    char block[kRead];
    budget.check(input.head.size() + sizeof block, "the start of the input");
    errno = 0;
    const std::size_t got = source.read(block, sizeof block);
    // A read that fails is no end of the input, whatever came before it.
    if (source.failed()) {
      throw LoadError(LoadError::Kind::kCannotRead, name, std::strerror(errno != 0 ? errno : EIO));
    }
    if (got == 0) whole = true;
    input.head.append(block, got);
  }
}

LoadedContest loadInput(ByteSource& source, const std::string& name, MemoryBudget budget,
                        const InputFormat* format) {
  if (format != nullptr) return format->load({}, source, name, budget);
  const RecognisedInput input = recogniseInput(source, name, budget);
  return input.format->load(input.head, source, name, budget);
}
