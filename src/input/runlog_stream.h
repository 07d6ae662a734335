// The run log as a text stream: the bytes of the input, read ahead in blocks
// (support/block_pipeline.h), as a text-mode read on Windows delivers them, done here so that
// every OS loads the same contest.
//
// A carriage return right before a line feed is not delivered, a byte 26 ends the input (it
// and everything after it are never delivered), and every other byte, a lone carriage return
// included, is delivered unchanged.
//
// The stream carries the two sticky flags of a standard stream, end-of-file and failure;
// nothing ever clears them. The readers of the field scanner work on the window of delivered
// characters that `data()` and `available()` describe and consume them with `consume()`.
//
// A window is one block of the input (or a lone carriage return that a block ended with).
// The text-mode rules are applied to each block on either thread as it is read, and so can
// further work of the loader's (the runs parsed ahead, input/runlog_loader.cpp): the window's
// block slot tells it where that work left its results.
#ifndef STANDINGS_INPUT_RUNLOG_STREAM_H_
#define STANDINGS_INPUT_RUNLOG_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "support/block_pipeline.h"
#include "support/byte_source.h"

class InputFile;

class RunlogStream {
 public:
  static constexpr size_t kDefaultChunkSize = size_t{1} << 18;
  // Blocks read ahead in turn.
  static constexpr int kBlocks = 6;

  // Opens `path` for reading (input/input_file.h): a LoadError when it cannot be.
  static RunlogStream openFile(const std::string& path);
  // A stream over bytes held in memory, read in blocks of `chunkSize` (small sizes let tests
  // cross every block boundary).
  static RunlogStream fromText(std::string text, size_t chunkSize = kDefaultChunkSize);
  // `head`, bytes already read from the input's start, then the rest of `source`, which must
  // outlive the stream.
  RunlogStream(std::string_view head, ByteSource& source, size_t chunkSize = kDefaultChunkSize);

  // A stream over characters already delivered, [begin, end), that ends where they do: for
  // the loader to read a block's runs ahead of the stream that delivers them. It counts its
  // lines from `begin`.
  RunlogStream(const char* begin, const char* end);

  // Movable until the first read, not after it.
  RunlogStream(RunlogStream&&);
  ~RunlogStream();

  bool good() const { return !eof_ && !fail_; }
  bool eof() const { return eof_; }
  bool fail() const { return fail_; }
  void setEof() { eof_ = true; }
  void setFail() { fail_ = true; }

  // Delivered characters not yet consumed.
  const char* data() const { return pos_; }
  size_t available() const { return static_cast<size_t>(end_ - pos_); }
  void consume(size_t count) { pos_ += count; }

  // With the window empty, delivers the next characters; false when none are left. Sets no
  // flag: what running out means is the reader's to decide.
  bool refill();

  // Stops the reading ahead, for a reader that takes no more: the thread ends and its
  // blocks are given back. Nothing may be read after it.
  void stopReading();

  // The delivered characters of one block of the input, on either thread, before the stream
  // delivers them. `startsLine`: the first of them starts a line of the input.
  struct BlockText {
    const char* begin;
    const char* end;
    bool startsLine;
    int slot;  // 0 to kBlocks - 1, as windowSlot() gives it when the block is the window
  };
  using BlockWork = std::function<void(const BlockText& text, int worker)>;
  // Work to do on each block as it is read, on either thread (`worker` 0 or 1, for state of
  // its own); set before the first read.
  void setBlockWork(BlockWork work) { blockWork_ = std::move(work); }
  // Whether a second thread works on the blocks (set before the first read; the results are
  // the same without it).
  void setSecondThread(bool second) { secondThread_ = second; }
  // The slot of the block the window is; -1 when the window is no block's.
  int windowSlot() const { return windowSlot_; }
  // Where the window's characters begin: `data()` minus what was consumed of it.
  const char* windowBegin() const { return windowBegin_; }

  // The line of the next character to deliver, counted from 1: where reading stands, or
  // where it stopped. Counts the line feeds of the window up to it, from where the last
  // count stopped, so that reports in the order of the input cost a pass over it at most.
  uint64_t lineNumber() const;
  // The line of a character of the present window (`data()` and what was consumed of it).
  uint64_t lineNumberAt(const char* position) const;
  // Changes whenever the window moves on: a position taken before is good while it is the
  // same.
  uint64_t windowNumber() const { return windowNumber_; }

  // The errno of a read that failed; 0 when every read succeeded. A failed read ends the
  // input like the end of the file, and only this tells the two apart.
  int readError() const { return readError_; }
  const std::string& path() const { return path_; }

  // Roughly how many characters are left to deliver: the input's size, where known, less
  // where the window stands in it (carriage returns and what follows a byte 26 still
  // counted); 0 when the size is not known. Only for sizing memory ahead.
  size_t bytesLeftEstimate() const;

 private:
  RunlogStream() = default;
  // What the text-mode rules made of a block.
  struct BlockInfo {
    char* end = nullptr;              // of its delivered characters
    size_t lineFeeds = 0;             // among them
    bool endsInput = false;           // a byte 26 ends the input in it
    bool startsWithLineFeed = false;  // its first byte as read is one
  };
  void workOn(BlockPipeline::Block& block, int worker);
  void startReading();
  void setWindow(const char* begin, const char* end, int slot, size_t lineFeeds);

  std::unique_ptr<InputFile> file_;   // a file the stream opened
  std::unique_ptr<std::string> text_;  // bytes in memory the stream holds
  std::unique_ptr<ByteSource> ownSource_;
  ByteSource* source_ = nullptr;  // null for a stream over characters already delivered
  std::string head_;
  std::string path_;
  size_t chunkSize_ = kDefaultChunkSize;
  bool secondThread_ = true;
  BlockWork blockWork_;
  std::unique_ptr<BlockPipeline> pipeline_;
  BlockInfo infos_[kBlocks];
  const BlockPipeline::Block* pending_ = nullptr;  // read, to be delivered after a lone CR
  uint64_t windowOffset_ = 0;                      // of the window's block in the input

  const char* windowBegin_ = nullptr;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  int windowSlot_ = -1;
  bool carriedCr_ = false;  // a block ended in CR: whether it is dropped depends on the next
  uint64_t lineFeedsBeforeWindow_ = 0;  // in the windows before this one
  size_t windowLineFeeds_ = 0;
  // Where lineNumberAt last counted to in the window, and the line feeds before it there.
  mutable const char* countedTo_ = nullptr;
  mutable size_t countedLineFeeds_ = 0;
  int readError_ = 0;
  uint64_t windowNumber_ = 0;
  bool inputEnded_ = false;
  bool eof_ = false;
  bool fail_ = false;
};

#endif  // STANDINGS_INPUT_RUNLOG_STREAM_H_
