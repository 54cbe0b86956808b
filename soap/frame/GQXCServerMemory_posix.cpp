#include "soap/frame/GQXCServerMemory.h"

#include <malloc.h>

#include <mutex>

namespace {
constexpr int kArenas = 8;
constexpr int kMapThresholdBytes = 1024 * 1024;
constexpr int kTrimThresholdBytes = 1024 * 1024;
}  // namespace

void GQXCServerMemory::Configure() {
  static std::once_flag configured;
  std::call_once(configured, [] {
    ::mallopt(M_ARENA_MAX, kArenas);
    // A fixed threshold also ends the allocator's habit of raising it after each large free.
    ::mallopt(M_MMAP_THRESHOLD, kMapThresholdBytes);
    ::mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
  });
}

void GQXCServerMemory::GiveBack() {
  // One pass at a time: the passes of large requests ending together would only contend.
  static std::mutex trimming;
  std::lock_guard<std::mutex> hold(trimming);
  ::malloc_trim(0);
}
