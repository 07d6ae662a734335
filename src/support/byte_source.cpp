/*
 * Reads for a file through stdio and for bytes in memory, which are consumed from the front.
 */
#include "support/byte_source.h"

#include <algorithm>
#include <cstring>

std::size_t FileByteSource::read(char* into, std::size_t room) {
  const std::size_t got = std::fread(into, 1, room, file_);
  // Clamped at 0 when a file gives more than its stated size.
  if (left_ != kUnknown) left_ = left_ > got ? left_ - got : 0;
  return got;
}

bool FileByteSource::failed() const { return std::ferror(file_) != 0; }

std::size_t MemoryByteSource::read(char* into, std::size_t room) {
  const std::size_t size = std::min(room, rest_.size());
  if (size != 0) std::memcpy(into, rest_.data(), size);
  rest_.remove_prefix(size);
  return size;
}
