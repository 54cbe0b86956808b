#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/memory/GAllocator.h"

// Reads MemAvailable from /proc/meminfo into a stack buffer (no heap use: this runs inside the
// allocator's lock); falls back to the free pages the C library reports.
uint64_t GAvailablePhysicalMemory() {
  int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char text[4096];
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n > 0) {
      text[n] = '\0';
      const char* key = std::strstr(text, "MemAvailable:");
      if (key != nullptr) return std::strtoull(key + 13, nullptr, 10) * 1024;
    }
  }
  long pages = ::sysconf(_SC_AVPHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages < 0 || pageSize < 0) return 0;
  return uint64_t(pages) * uint64_t(pageSize);
}
