#include <windows.h>

#include <cstdint>

#include "support/bulk_memory.h"

// Large pages on Windows need a privilege that ordinary accounts lack, and the pages it
// faults in cost far less than on the virtual machines the large-page path is for.
void* allocateBulk(std::size_t bytes) { return ::operator new(bytes); }

void freeBulk(void* block, std::size_t) noexcept { ::operator delete(block); }

// A job object can limit a process's memory, but the allocator then fails like elsewhere.
std::size_t addressSpaceLimitBytes() { return 0; }

std::size_t physicalMemoryBytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return status.ullTotalPhys > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(status.ullTotalPhys);
}
