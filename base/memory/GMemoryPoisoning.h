#pragma once

#include <cstddef>

// Under AddressSanitizer the allocator marks the memory it keeps for reuse (free pool blocks,
// cached blocks) as unaddressable, so that a use after free inside a pool is reported like one on
// the heap. Poisoning works on 8-byte granules: a block that shares a granule with a block in use
// may stay partly addressable, never the reverse.
#if defined(__SANITIZE_ADDRESS__)
#define QX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef QX_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

#ifdef QX_ADDRESS_SANITIZER
constexpr bool kGMemoryPoisoning = true;
#else
constexpr bool kGMemoryPoisoning = false;
#endif

inline void GPoisonMemory([[maybe_unused]] const void* block, [[maybe_unused]] size_t size) {
#ifdef QX_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(block, size);
#endif
}

inline void GUnpoisonMemory([[maybe_unused]] const void* block, [[maybe_unused]] size_t size) {
#ifdef QX_ADDRESS_SANITIZER
  ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}
