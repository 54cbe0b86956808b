/*
 * Repeats write(2), moving the pointer and count on by what was taken; a size of zero returns 0
 * without calling it.
 */
#include "base/file/PPosixWriteAll.h"

#include <unistd.h>

#include <cerrno>

int PPosixWriteAll(int fd, const void* data, size_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, next, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    next += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}
