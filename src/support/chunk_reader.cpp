/*
 * A thread started by the constructor reads the file ahead into kChunks chunks in turn and counts
 * each chunk's line feeds, while next() hands the chunks out in file order. full_ and taken_,
 * under the mutex, keep the reader off a chunk that is filled or still held. next() first gives
 * back the chunk taken before. A chunk of size 0 ends the stream.
 */
#include "support/chunk_reader.h"

#include <cerrno>

#include "support/line_feeds.h"

ChunkReader::ChunkReader(std::FILE* file, std::size_t chunkSize)
    : file_(file),
      chunkSize_(chunkSize),
      storage_(kChunks * (chunkSize + 1)),
      thread_(&ChunkReader::readAhead, this) {}

ChunkReader::~ChunkReader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ChunkReader::readAhead() {
  for (int index = 0;; index = (index + 1) % kChunks) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || (!full_[index] && taken_ != index); });
      if (stopping_) return;
    }
    char* const data = chunkData(index);
    const std::size_t size = std::fread(data, 1, chunkSize_, file_);
    // A short read counts as an error only when the stream's error flag is set.
    const int error = size < chunkSize_ && std::ferror(file_) ? errno : 0;
    const auto lineFeeds = countLineFeeds(data, size);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      sizes_[index] = size;
      lineFeeds_[index] = lineFeeds;
      if (error != 0) error_ = error;
      full_[index] = true;
    }
    changed_.notify_all();
    if (size == 0) return;  // the end, or a failed read: nothing more will come
  }
}

ChunkReader::Chunk ChunkReader::next() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (taken_ >= 0) {
    full_[taken_] = false;
    taken_ = -1;
    changed_.notify_all();
  }
  // After the empty chunk, every later call returns empty with the last error.
  if (ended_) return {chunkData(0), 0, 0, error_};
  const int index = nextToTake_;
  changed_.wait(lock, [&] { return full_[index]; });
  taken_ = index;
  nextToTake_ = (index + 1) % kChunks;
  if (sizes_[index] == 0) ended_ = true;
  return {chunkData(index), sizes_[index], lineFeeds_[index], error_};
}
