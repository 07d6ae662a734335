#include "input/growing_file_source.h"

#include <algorithm>
#include <utility>

#include "input/line_buffer.h"
#include "input/watched_file.h"

namespace {

// Read at a time, into the line buffer.
constexpr std::size_t kChunkBytes = 256 * 1024;

class GrowingFileSource : public LiveSource {
 public:
  GrowingFileSource(std::string path, const LiveOptions& options)
      : LiveSource(options.onChange), path_(std::move(path)), timing_(options.timing),
        lines_(options.longestLine) {}

 protected:
  std::size_t next(char* into, std::size_t room) override;

 private:
  // Reads on from where reading stands: false at the end for now, or when reading failed.
  bool readMore(std::string& error);
  std::size_t readAgain(std::string what);
  void noteOverlong();

  const std::string path_;
  const LiveTiming timing_;
  LineBuffer lines_;
  std::unique_ptr<WatchedFile> file_;
  uint64_t position_ = 0;
};

std::size_t GrowingFileSource::next(char* into, std::size_t room) {
  if (!file_) {
    std::string error;
    file_ = WatchedFile::open(path_, error);
    if (!file_) return fail("cannot read '" + path_ + "': " + error);
    setStatus({LiveState::kLive, 0});
  }
  while (true) {
    if (stopRequested()) return end();
    if (lines_.hasLines()) return lines_.take(into, room);
    std::string error;
    if (readMore(error)) continue;
    if (!error.empty()) return fail("cannot read '" + path_ + "': " + error);
    // At the end for now: the file may have been cut short or replaced.
    if (file_->size() < position_) return readAgain(" was truncated");
    if (file_->replaced()) {
      std::unique_ptr<WatchedFile> replacement = WatchedFile::open(path_, error);
      // Gone again between the look and the open: the next look tries again.
      if (replacement) {
        file_ = std::move(replacement);
        return readAgain(" was replaced");
      }
    }
    if (!pause(timing_.pollMs)) return end();
  }
}

bool GrowingFileSource::readMore(std::string& error) {
  std::string& intake = lines_.intake();
  const std::size_t before = intake.size();
  intake.resize(before + kChunkBytes);
  const int64_t got = file_->readAt(position_, &intake[before], kChunkBytes, error);
  intake.resize(before + static_cast<std::size_t>(std::max<int64_t>(got, 0)));
  if (got <= 0) return false;
  position_ += static_cast<uint64_t>(got);
  lines_.received();
  noteOverlong();
  return true;
}

std::size_t GrowingFileSource::readAgain(std::string what) {
  note(path_ + what + ": read again from its start");
  lines_.clear();
  position_ = 0;
  return startOver();
}

void GrowingFileSource::noteOverlong() {
  if (const uint64_t overlong = lines_.takeOverlong()) {
    note(path_ + ": " + std::to_string(overlong) + (overlong == 1 ? " line" : " lines") +
         " longer than " + std::to_string(lines_.longestLine()) + " bytes passed over");
  }
}

}  // namespace

std::unique_ptr<LiveSource> openGrowingFile(const std::string& path, const LiveOptions& options) {
  return std::make_unique<GrowingFileSource>(path, options);
}
