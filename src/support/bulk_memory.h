// Memory for the few large arrays that a contest fills once and then keeps: its runs and the
// tables derived from them, tens of megabytes on a large contest.
//
// Fresh memory costs the OS a page fault for every page written first; at 4 KiB a page that
// is thousands of faults for the runs alone, and on virtual machines each one takes
// microseconds, as long as reading a few hundred lines of the run log. Where the OS offers
// large pages for ordinary memory, bulk blocks ask for them.
#ifndef STANDINGS_SUPPORT_BULK_MEMORY_H_
#define STANDINGS_SUPPORT_BULK_MEMORY_H_

#include <cstddef>
#include <new>
#include <vector>

// A block of at least `bytes` bytes, aligned for any type; throws std::bad_alloc. Blocks
// below the size that large pages pay off at come from operator new.
void* allocateBulk(std::size_t bytes);
// Gives back a block from allocateBulk, with the size it was asked for.
void freeBulk(void* block, std::size_t bytes) noexcept;

// The machine's physical memory in bytes; 0 when the OS does not tell.
std::size_t physicalMemoryBytes();
// The address space the process may take, where a limit is set on it; 0 without one.
std::size_t addressSpaceLimitBytes();

// A standard allocator over allocateBulk, for the containers of such arrays.
template <class T>
struct BulkAllocator {
  using value_type = T;

  BulkAllocator() = default;
  template <class U>
  BulkAllocator(const BulkAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocateBulk(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept { freeBulk(block, count * sizeof(T)); }

  template <class U>
  bool operator==(const BulkAllocator<U>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const BulkAllocator<U>&) const noexcept {
    return false;
  }
};

// A vector of one of those arrays.
template <class T>
using BulkVector = std::vector<T, BulkAllocator<T>>;

#endif  // STANDINGS_SUPPORT_BULK_MEMORY_H_
