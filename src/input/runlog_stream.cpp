#include "input/runlog_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "input/load_result.h"
#include "support/line_feeds.h"
#include "support/native_text.h"

namespace {

constexpr char kEndOfText = 26;

// A file this much larger than a chunk is read ahead on a thread; a smaller one is read
// before a thread could have started.
constexpr size_t kReadAheadChunks = 8;

// Drops every carriage return that stands right before a line feed in [begin, end); returns
// the new end.
char* dropCrBeforeLf(char* begin, char* end) {
  char* cr = static_cast<char*>(std::memchr(begin, '\r', static_cast<size_t>(end - begin)));
  if (cr == nullptr) return end;
  char* out = cr;
  for (char* in = cr; in != end; ++in) {
    if (*in == '\r' && in + 1 != end && in[1] == '\n') continue;
    *out++ = *in;
  }
  return out;
}

}  // namespace

RunlogStream::RunlogStream(size_t chunkSize, std::FILE* file, std::string text, bool failed)
    : file_(file),
      text_(std::move(text)),
      chunkSize_(chunkSize == 0 ? 1 : chunkSize),
      fail_(failed) {}

RunlogStream RunlogStream::openFile(const std::string& path) {
  std::string reason;
  // Looked at before it is opened: a device would be opened for nothing (some never end).
  // A pipe is read to its end, as a file is: `standings <(zcat log.gz)`; opening a named
  // one waits for its writer.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(nativePath(path), error);
  if (error) {
    reason = error.message();
  } else if (std::filesystem::is_directory(status)) {
    reason = std::make_error_code(std::errc::is_a_directory).message();
  } else if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_fifo(status)) {
    reason = "not a regular file or a pipe";
  }
  if (!reason.empty()) throw LoadError(LoadError::Kind::kCannotRead, path, reason);

  // Binary mode: the text-mode rules are applied by refill() the same way on every OS.
  errno = 0;
  std::FILE* file = openForReading(path);
  if (file == nullptr) {
    throw LoadError(LoadError::Kind::kCannotRead, path, std::strerror(errno != 0 ? errno : EACCES));
  }
  RunlogStream stream(kDefaultChunkSize, file, std::string(), false);
  stream.path_ = path;
  // The size, if the file can tell it, so that the loader can size the runs ahead; a file
  // that cannot seek (a pipe) or is too large for a long stays unknown.
  if (file != nullptr && std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) {
      stream.fail_ = true;  // it cannot be read from its start
    } else if (size > 0) {
      stream.fileSize_ = static_cast<size_t>(size);
    }
  }
  return stream;
}

RunlogStream RunlogStream::fromText(std::string text, size_t chunkSize) {
  return RunlogStream(chunkSize, nullptr, std::move(text), false);
}

ChunkReader::Chunk RunlogStream::nextRaw() {
  if (file_ && !reader_ && fileSize_ > kReadAheadChunks * chunkSize_) {
    reader_ = std::make_unique<ChunkReader>(file_.get(), chunkSize_);
  }
  if (reader_) {
    const ChunkReader::Chunk chunk = reader_->next();
    fileRead_ += chunk.size;
    return chunk;
  }
  if (buffer_.empty()) buffer_.resize(chunkSize_ + 1);
  char* const target = buffer_.data() + 1;
  size_t count = 0;
  int error = 0;
  if (file_) {
    count = std::fread(target, 1, chunkSize_, file_.get());
    if (count < chunkSize_ && std::ferror(file_.get())) error = errno != 0 ? errno : EIO;
    fileRead_ += count;
  } else {
    count = std::min(chunkSize_, text_.size() - textPos_);
    std::memcpy(target, text_.data() + textPos_, count);
    textPos_ += count;
  }
  return {target, count, countLineFeeds(target, count), error};
}

bool RunlogStream::refill() {
  while (!inputEnded_) {
    const size_t carried = carriedCr_ ? 1 : 0;
    carriedCr_ = false;
    const ChunkReader::Chunk chunk = nextRaw();
    char* begin = chunk.data - carried;
    if (carried != 0) begin[0] = '\r';
    const size_t fresh = chunk.size;
    char* end = chunk.data + fresh;
    lineFeedsBeforeWindow_ += windowLineFeeds_;
    windowLineFeeds_ = chunk.lineFeeds;
    if (chunk.error != 0) readError_ = chunk.error;
    if (fresh == 0) inputEnded_ = true;  // a carried CR, if any, is then a lone one
    if (char* stop = static_cast<char*>(std::memchr(chunk.data, kEndOfText, fresh))) {
      end = stop;
      inputEnded_ = true;
      windowLineFeeds_ = countLineFeeds(chunk.data, static_cast<size_t>(stop - chunk.data));
    }
    end = dropCrBeforeLf(begin, end);
    // A CR that ends the chunk may be the first half of a CR LF pair split by the chunking.
    if (!inputEnded_ && end != begin && end[-1] == '\r') {
      carriedCr_ = true;
      --end;
    }
    if (end != begin) {
      ++windowNumber_;
      windowBegin_ = begin;
      pos_ = begin;
      end_ = end;
      return true;
    }
  }
  // Nothing more will be read: the thread reading ahead has no more to do.
  reader_.reset();
  ++windowNumber_;
  lineFeedsBeforeWindow_ += windowLineFeeds_;
  windowLineFeeds_ = 0;
  pos_ = end_ = nullptr;
  return false;
}

uint64_t RunlogStream::lineNumber() const {
  // Carriage returns are only ever dropped before a line feed, so what was delivered holds
  // the same line feeds as the source.
  if (pos_ == nullptr) return 1 + lineFeedsBeforeWindow_;
  return lineNumberAt(pos_);
}

uint64_t RunlogStream::lineNumberAt(const char* position) const {
  return 1 + lineFeedsBeforeWindow_ +
         static_cast<uint64_t>(countLineFeeds(windowBegin_, static_cast<size_t>(position - windowBegin_)));
}

size_t RunlogStream::bytesLeftEstimate() const {
  size_t unread = file_ ? fileSize_ - std::min(fileSize_, fileRead_) : text_.size() - textPos_;
  return unread + available();
}
