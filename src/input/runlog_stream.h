// The run log as a text stream: the bytes of the file, read through a buffer, as a text-mode
// read on Windows delivers them, done here so that every OS loads the same contest.
//
// A carriage return right before a line feed is not delivered, a byte 26 ends the input (it
// and everything after it are never delivered), and every other byte, a lone carriage return
// included, is delivered unchanged.
//
// The stream carries the two sticky flags of a standard stream, end-of-file and failure;
// nothing ever clears them. The readers of the field scanner work on the window of delivered
// characters that `data()` and `available()` describe and consume them with `consume()`.
#ifndef STANDINGS_INPUT_RUNLOG_STREAM_H_
#define STANDINGS_INPUT_RUNLOG_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/bulk_memory.h"
#include "support/chunk_reader.h"

class RunlogStream {
 public:
  static constexpr size_t kDefaultChunkSize = size_t{1} << 18;

  // Opens `path` for reading. A file that does not exist, cannot be opened or is neither a
  // regular file nor a pipe (a directory, a device) is a LoadError.
  static RunlogStream openFile(const std::string& path);
  // A stream over bytes held in memory, read `chunkSize` raw bytes at a time (small sizes
  // let tests cross every buffer boundary).
  static RunlogStream fromText(std::string text, size_t chunkSize = kDefaultChunkSize);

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
  // chunks are given back. Nothing may be read after it.
  void stopReading() { reader_.reset(); }

  // The line of the next character to deliver, counted from 1: where reading stands, or
  // where it stopped. Counts the line feeds of the window read so far, so it is for a
  // report, not for every read.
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

  // Roughly how many characters are left to deliver: the source's bytes not yet read plus
  // the window (carriage returns and what follows a byte 26 still counted); 0 when the size
  // of the file is not known. Only for sizing memory ahead.
  size_t bytesLeftEstimate() const;

 private:
  RunlogStream(size_t chunkSize, std::FILE* file, std::string text, bool failed);
  // The next raw chunk, with one writable byte before it; an empty one at the end.
  ChunkReader::Chunk nextRaw();

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string path_;
  // Reads a large file ahead; made at the first read. Stopped before the file is closed.
  std::unique_ptr<ChunkReader> reader_;
  std::string text_;  // the bytes of a stream over memory
  size_t textPos_ = 0;
  size_t fileSize_ = 0;  // 0 when unknown
  size_t fileRead_ = 0;  // raw bytes read from the file so far

  size_t chunkSize_;
  // One raw chunk, after room for a carried carriage return (without a reader).
  std::vector<char, BulkAllocator<char>> buffer_;
  const char* windowBegin_ = nullptr;  // where the window's chunk begins
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  bool carriedCr_ = false;     // a chunk ended in CR: whether it is dropped depends on the next
  uint64_t lineFeedsBeforeWindow_ = 0;  // in the chunks before the window's
  size_t windowLineFeeds_ = 0;          // in the window's chunk, up to a byte 26
  int readError_ = 0;
  uint64_t windowNumber_ = 0;
  bool inputEnded_ = false;
  bool eof_ = false;
  bool fail_ = false;
};

#endif  // STANDINGS_INPUT_RUNLOG_STREAM_H_
