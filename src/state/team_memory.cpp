#include <algorithm>
#include <cstdint>

#include "state/address_sanitizer.h"
#include "state/team.h"

namespace {

// The first block is a large page; each next one twice the last, so that a contest of any
// size takes a handful of blocks.
constexpr std::size_t kFirstBlock = std::size_t{2} << 20;

}  // namespace

TeamMemory::~TeamMemory() {
  for (const Block& block : blocks_) freeBulk(block.data, block.size);
}

void* TeamMemory::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (kAddressSanitizer) {
    // Each piece a block of its own, given back with the contest, for the sanitizer to watch.
    blocks_.push_back({static_cast<char*>(allocateBulk(std::max<std::size_t>(bytes, 1))),
                       std::max<std::size_t>(bytes, 1)});
    return blocks_.back().data;
  }
  auto aligned = [this, alignment] {
    const auto address = reinterpret_cast<std::uintptr_t>(next_);
    return static_cast<std::size_t>(((address + alignment - 1) & ~(alignment - 1)) - address);
  };
  if (next_ == nullptr || aligned() + bytes > left_) {
    const std::size_t last = blocks_.empty() ? kFirstBlock / 2 : blocks_.back().size;
    const std::size_t size = std::max(last * 2, bytes + alignment);
    blocks_.push_back({static_cast<char*>(allocateBulk(size)), size});
    next_ = blocks_.back().data;
    left_ = size;
  }
  const std::size_t skip = aligned();
  void* block = next_ + skip;
  next_ += skip + bytes;
  left_ -= skip + bytes;
  return block;
}
