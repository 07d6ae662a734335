// Reads a file ahead, on a thread of its own, a chunk at a time, while the loader takes
// apart the chunks read before.
//
// Copying a large run log out of the OS's file cache takes about half as long as taking it
// apart; on a second core it costs the loader nothing, and so does counting its lines, which
// a report of where reading stopped needs. A few chunks are kept in turn: the
// thread fills the free ones in file order and the loader takes them in the same order,
// giving each back when it asks for the next.
#ifndef STANDINGS_SUPPORT_CHUNK_READER_H_
#define STANDINGS_SUPPORT_CHUNK_READER_H_

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "support/bulk_memory.h"

class ChunkReader {
 public:
  // Starts reading `file` from where it stands, `chunkSize` bytes at a time. Each chunk has
  // one writable byte before its first, for the reader's own use.
  ChunkReader(std::FILE* file, std::size_t chunkSize);
  // Stops reading and waits for the thread.
  ~ChunkReader();
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  struct Chunk {
    char* data;
    std::size_t size;  // 0 at the end of the file, or where it could not be read
    std::size_t lineFeeds;  // how many of its bytes are line feeds
    int error;              // after the last chunk: the errno of a failed read, else 0
  };
  // Waits for the next chunk. The one returned before is given back and must not be used.
  Chunk next();

 private:
  static constexpr int kChunks = 3;
  void readAhead();
  char* chunkData(int index) { return storage_.data() + index * (chunkSize_ + 1) + 1; }

  std::FILE* file_;
  std::size_t chunkSize_;
  std::vector<char, BulkAllocator<char>> storage_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t sizes_[kChunks] = {};
  std::size_t lineFeeds_[kChunks] = {};
  int error_ = 0;
  bool full_[kChunks] = {};
  int taken_ = -1;  // the chunk the loader holds
  int nextToTake_ = 0;
  bool ended_ = false;  // the loader has been given the end
  bool stopping_ = false;

  std::thread thread_;  // last: it starts once everything above is made
};

#endif  // STANDINGS_SUPPORT_CHUNK_READER_H_
