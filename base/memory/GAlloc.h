#pragma once

#include <cstddef>

// The allocation functions of the base library's small objects. A block carries no header, so it
// must be freed with the size it was allocated with (any size of the same multiple of four).
void* GAlloc(size_t size);
void GFree(void* block, size_t size);
