#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "state/bulk_memory.h"

namespace {

// AddressSanitizer watches the memory of the allocator only: under it, bulk blocks come from
// there as well, so that a run read out of bounds is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFromAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFromAllocator = true;
#else
constexpr bool kFromAllocator = false;
#endif
#else
constexpr bool kFromAllocator = false;
#endif

// The large page of x86-64 and of most 64-bit ARM kernels. Elsewhere the advice below is
// only a wasted call.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Blocks this small gain nothing from large pages.
bool fromAllocator(std::size_t bytes) { return kFromAllocator || bytes < kLargePage; }

std::size_t roundUp(std::size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

}  // namespace

void* allocateBulk(std::size_t bytes) {
  if (fromAllocator(bytes)) return ::operator new(bytes);
  if (bytes > SIZE_MAX - 2 * kLargePage) throw std::bad_alloc();
  // A large page can only back an aligned stretch of whole large pages, so one large page
  // more is mapped and what lies outside the aligned block is given back.
  const std::size_t length = roundUp(bytes);
  void* mapped = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* first = static_cast<char*>(mapped);
  const auto address = reinterpret_cast<std::uintptr_t>(first);
  char* block = first + (roundUp(address) - address);
  if (block != first) munmap(first, static_cast<std::size_t>(block - first));
  char* tail = block + length;
  const std::size_t tailLength = static_cast<std::size_t>(first + length + kLargePage - tail);
  if (tailLength != 0) munmap(tail, tailLength);
#ifdef MADV_HUGEPAGE
  // Only advice: where large pages are off or short, the block is ordinary memory.
  madvise(block, length, MADV_HUGEPAGE);
#endif
  return block;
}

void freeBulk(void* block, std::size_t bytes) noexcept {
  if (fromAllocator(bytes)) {
    ::operator delete(block);
    return;
  }
  munmap(block, roundUp(bytes));
}

std::size_t physicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  const auto bytes =
      static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
  return bytes > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(bytes);
}
