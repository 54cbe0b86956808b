#pragma once

#include <cstddef>

// Writes every byte to the descriptor, going on after interruptions and short writes. Returns 0,
// or the errno value of the failure (EIO for a write that took nothing).
int PPosixWriteAll(int fd, const void* data, size_t size);
