#include "base/file/PPosixOwnAppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

int OpenAt(int folderFd, const char* name, int flags) {
  int fd;
  do {
    fd = ::openat(folderFd, name, flags, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

int PPosixOpenOwnFileForAppend(int folderFd, const char* name) {
  int fd = OpenAt(folderFd, name, kFlags | O_CREAT | O_EXCL);
  if (fd >= 0 || errno != EEXIST) return fd;
  fd = OpenAt(folderFd, name, kFlags);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1) {
    ::close(fd);
    errno = EPERM;
    return -1;
  }
  // A file left by an earlier version under a wider umask is narrowed now, before anything more
  // is written to it.
  if ((info.st_mode & 077) != 0 && ::fchmod(fd, info.st_mode & 0700) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}
