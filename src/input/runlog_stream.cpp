#include "input/runlog_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "input/input_file.h"
#include "support/line_feeds.h"

namespace {

constexpr char kEndOfText = 26;

// A carriage return delivered alone: one a block ended with that no line feed followed.
const char kLoneCr = '\r';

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

RunlogStream::RunlogStream(RunlogStream&&) = default;
RunlogStream::~RunlogStream() = default;

RunlogStream RunlogStream::openFile(const std::string& path) {
  RunlogStream stream;
  stream.file_ = InputFile::open(path);
  stream.source_ = &stream.file_->source();
  stream.path_ = path;
  return stream;
}

RunlogStream RunlogStream::fromText(std::string text, size_t chunkSize) {
  RunlogStream stream;
  stream.text_ = std::make_unique<std::string>(std::move(text));
  stream.ownSource_ = std::make_unique<MemoryByteSource>(*stream.text_);
  stream.source_ = stream.ownSource_.get();
  stream.chunkSize_ = chunkSize;
  return stream;
}

RunlogStream::RunlogStream(std::string_view head, ByteSource& source, size_t chunkSize)
    : source_(&source), head_(head), chunkSize_(chunkSize) {}

RunlogStream::RunlogStream(const char* begin, const char* end) {
  inputEnded_ = true;
  if (begin != end) setWindow(begin, end, -1, 0);
}

void RunlogStream::workOn(BlockPipeline::Block& block, int worker) {
  BlockInfo& info = infos_[block.slot];
  char* const begin = block.data;
  char* end = begin + block.size;
  info.startsWithLineFeed = begin[0] == '\n';
  info.endsInput = false;
  // One pass over the block counts its line feeds up to the first CR or byte 26, which
  // nearly every block lacks; from there the rest goes the long way.
  size_t plain = 0;
  info.lineFeeds = countLineFeedsBefore(begin, block.size, '\r', kEndOfText, plain);
  if (plain < block.size) {
    char* const rest = begin + plain;
    if (char* stop = static_cast<char*>(std::memchr(rest, kEndOfText, block.size - plain))) {
      end = stop;
      info.endsInput = true;
    }
    // A CR that ends the block may be the first half of a CR LF pair that the next block
    // completes: it stays, for the stream to decide when it has the next.
    end = dropCrBeforeLf(rest, end);
    info.lineFeeds += countLineFeeds(rest, static_cast<size_t>(end - rest));
  }
  info.end = end;
  if (blockWork_) blockWork_(BlockText{begin, end, block.startsLine, block.slot}, worker);
}

void RunlogStream::startReading() {
  BlockPipeline::Settings settings;
  settings.blockBytes = chunkSize_;
  settings.blocks = kBlocks;
  settings.secondThread = secondThread_;
  // A file's reads end; a pipe's may wait on its writer, which only this thread does.
  settings.readOnEitherThread = source_->expected() != ByteSource::kUnknown;
  pipeline_ = std::make_unique<BlockPipeline>(
      *source_, head_, settings,
      [this](BlockPipeline::Block& block, int worker) { workOn(block, worker); });
  head_.clear();
  head_.shrink_to_fit();
}

void RunlogStream::setWindow(const char* begin, const char* end, int slot, size_t lineFeeds) {
  ++windowNumber_;
  lineFeedsBeforeWindow_ += windowLineFeeds_;
  windowLineFeeds_ = lineFeeds;
  windowBegin_ = begin;
  pos_ = begin;
  end_ = end;
  windowSlot_ = slot;
  countedTo_ = begin;
  countedLineFeeds_ = 0;
}

bool RunlogStream::refill() {
  if (source_ != nullptr && !pipeline_ && !inputEnded_) startReading();
  while (!inputEnded_ || pending_ != nullptr) {
    const BlockPipeline::Block* block = pending_;
    pending_ = nullptr;
    if (block == nullptr) {
      block = pipeline_->next();
      readError_ = pipeline_->readError();
      if (block == nullptr) {
        inputEnded_ = true;
        if (carriedCr_) {  // nothing followed it: a lone one
          carriedCr_ = false;
          setWindow(&kLoneCr, &kLoneCr + 1, -1, 0);
          return true;
        }
        break;
      }
      const BlockInfo& info = infos_[block->slot];
      if (carriedCr_) {
        carriedCr_ = false;
        if (!info.startsWithLineFeed) {
          // The CR is delivered alone first, the block after it.
          pending_ = block;
          setWindow(&kLoneCr, &kLoneCr + 1, -1, 0);
          return true;
        }
      }
    }
    const BlockInfo& info = infos_[block->slot];
    if (info.endsInput) inputEnded_ = true;
    const char* end = info.end;
    if (!inputEnded_ && end != block->data && end[-1] == '\r') {
      carriedCr_ = true;
      --end;
    }
    windowOffset_ = block->offset;
    if (end != block->data) {
      setWindow(block->data, end, block->slot, info.lineFeeds);
      return true;
    }
    // Nothing to deliver: its line feeds, if any, were a CR's only byte after it.
    lineFeedsBeforeWindow_ += info.lineFeeds;
  }
  // Nothing more will be read: the thread reading ahead has no more to do.
  pipeline_.reset();
  setWindow(nullptr, nullptr, -1, 0);
  return false;
}

void RunlogStream::stopReading() {
  pending_ = nullptr;
  pipeline_.reset();
  inputEnded_ = true;
}

uint64_t RunlogStream::lineNumber() const {
  // Carriage returns are only ever dropped before a line feed, so what was delivered holds
  // the same line feeds as the source.
  if (pos_ == nullptr) return 1 + lineFeedsBeforeWindow_ + windowLineFeeds_;
  return lineNumberAt(pos_);
}

uint64_t RunlogStream::lineNumberAt(const char* position) const {
  if (position < countedTo_) {
    countedTo_ = windowBegin_;
    countedLineFeeds_ = 0;
  }
  // From where the last count stopped, or back from the window's end, whichever is nearer:
  // a record read move by move is counted before it is read, and most such records stand at
  // the window's end.
  if (source_ != nullptr && end_ - position < position - countedTo_) {
    countedLineFeeds_ =
        windowLineFeeds_ - countLineFeeds(position, static_cast<size_t>(end_ - position));
  } else {
    countedLineFeeds_ += countLineFeeds(countedTo_, static_cast<size_t>(position - countedTo_));
  }
  countedTo_ = position;
  return 1 + lineFeedsBeforeWindow_ + countedLineFeeds_;
}

size_t RunlogStream::bytesLeftEstimate() const {
  if (!pipeline_) return 0;
  const uint64_t size = pipeline_->expectedSize();
  if (size == ByteSource::kUnknown) return 0;
  const uint64_t at = windowOffset_ + static_cast<uint64_t>(pos_ - windowBegin_);
  return size > at ? static_cast<size_t>(size - at) : 0;
}
