#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>

#include "support/address_sanitizer.h"
#include "support/bulk_memory.h"

namespace {

constexpr bool kFromAllocator = kAddressSanitizer;

// The large page of x86-64 and of most 64-bit ARM kernels. Elsewhere the advice below is
// only a wasted call.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Below this, a block is not worth a large page of its own. Above it, one large page costs
// less than the page faults of its small pages (a fault is several microseconds on virtual
// machines), though most of it stays unused.
constexpr std::size_t kSmallestBulk = std::size_t{128} << 10;

bool fromAllocator(std::size_t bytes) { return kFromAllocator || bytes < kSmallestBulk; }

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

std::size_t addressSpaceLimitBytes() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return limit.rlim_cur > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t physicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  const auto bytes =
      static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
  return bytes > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(bytes);
}
