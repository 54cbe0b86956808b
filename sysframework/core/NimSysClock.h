#pragma once

#include <cstdint>

namespace NimSys {
// Milliseconds since the process started, on the monotonic clock, in 32 bits: the count wraps
// from 4294967295 to 0 after about 49.7 days, so two readings compare only by their unsigned
// difference.
uint32_t GetMilliseconds();
// The 32-bit reading of a 64-bit count of milliseconds.
inline uint32_t WrapMilliseconds(uint64_t elapsed) { return static_cast<uint32_t>(elapsed); }
}  // namespace NimSys
