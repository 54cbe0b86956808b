#include "soap/frame/GQXCServerMemory.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <mutex>

namespace {
constexpr int kArenas = 8;
constexpr int kMapThresholdBytes = 1024 * 1024;
constexpr int kTrimThresholdBytes = 1024 * 1024;
// Free memory the arenas may keep for the next calls without a pass.
constexpr size_t kIdleKeepBytes = 4 * 1024 * 1024;
constexpr long long kIdlePassMilliseconds = 1000;

// Under the address sanitizer the program's blocks come from the sanitizer's own allocator; the C
// library's arenas hold nothing and are set up by the first call that looks at them. Two threads
// making that first call at once (the main loop's trim and a connection's) read them half set up
// and crash, so there is nothing to give back and nothing is looked at.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsTheCLibrarys = false;
#else
constexpr bool kHeapIsTheCLibrarys = true;
#endif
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
  if (!kHeapIsTheCLibrarys) return;
  // One pass at a time: the passes of large requests ending together would only contend.
  static std::mutex trimming;
  std::lock_guard<std::mutex> hold(trimming);
  ::malloc_trim(0);
}

void GQXCServerMemory::GiveBackWhenIdle() {
  if (!kHeapIsTheCLibrarys) return;
  static std::atomic<long long> last{0};
  const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
  long long previous = last.load();
  if (now - previous < kIdlePassMilliseconds) return;
  // The look at the arenas walks every one of them: it too is made at most once a second, as a
  // process whose connections end one by one (kept ones count as ended) would otherwise make it
  // after every call.
  if (!last.compare_exchange_strong(previous, now)) return;
  if (::mallinfo2().fordblks <= kIdleKeepBytes) return;
  GiveBack();
}
