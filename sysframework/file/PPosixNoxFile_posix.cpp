/*
 * Opens regular files under a lock and moves bytes at absolute offsets, so that no transfer
 * depends on the descriptor's file position. The lock lives with the open file, so Close also
 * gives it up.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sysframework/file/PPosixNoxFile.h"

namespace NimSys {
namespace PPosixNoxFile {
int Open(const std::string& path, bool forReading, bool forWriting) {
  int access = forWriting ? (forReading ? O_RDWR : O_WRONLY) : O_RDONLY;
  // Non-blocking, so that a pipe put in the file's place cannot hold the caller; the flag does
  // nothing to regular files.
  int fd = open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info;
  // Checks the opened descriptor, not the path, so the file examined is the one used; the lock is
  // tried only on a regular file.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flock(fd, (forWriting ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void Close(int fd) {
  // Accepts the -1 of a failed Open.
  if (fd >= 0) close(fd);
}

int64_t ReadAt(int fd, void* buffer, uint32_t length, int64_t offset) {
  uint32_t done = 0;
  while (done < length) {
    ssize_t n = pread(fd, static_cast<char*>(buffer) + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Bytes already read win over a later error, which the caller sees just as a short count.
    if (n < 0) return done > 0 ? done : -1;
    // End of file: 100 bytes asked for at offset 950 of a 1000-byte file return 50.
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return done;
}

int64_t WriteAt(int fd, const void* buffer, uint32_t length, int64_t offset) {
  uint32_t done = 0;
  while (done < length) {
    ssize_t n = pwrite(fd, static_cast<const char*>(buffer) + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done > 0 ? done : -1;
    done += static_cast<uint32_t>(n);
  }
  return done;
}

bool Truncate(int fd, int64_t size) { return ftruncate(fd, static_cast<off_t>(size)) == 0; }

int64_t GetSize(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

bool Sync(int fd) { return fdatasync(fd) == 0; }
}  // namespace PPosixNoxFile
}  // namespace NimSys
