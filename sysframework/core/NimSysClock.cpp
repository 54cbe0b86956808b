#include "sysframework/core/NimSysClock.h"

#include <chrono>

namespace NimSys {
namespace {
// Taken while the program's statics are built, which is the process's start for this count.
const std::chrono::steady_clock::time_point sStart = std::chrono::steady_clock::now();
}  // namespace

uint32_t GetMilliseconds() {
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sStart);
  return WrapMilliseconds(static_cast<uint64_t>(elapsed.count()));
}
}  // namespace NimSys
