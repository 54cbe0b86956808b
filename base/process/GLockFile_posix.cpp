#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/error/GCustomException.h"
#include "base/error/GException.h"
#include "base/process/PPosixLockFileImp.h"

namespace {
constexpr int kCouldNotLock = 40092;
constexpr int kLockFileError = 40094;
}  // namespace

PPosixLockFileImp::PPosixLockFileImp(const GPathName& path) : mPath(path), mType(kNoLock), mDescriptor(-1) {}

PPosixLockFileImp::~PPosixLockFileImp() { Unlock(); }

bool PPosixLockFileImp::Lock(int type) {
  if (mType == kReadLock || mType == kWriteLock) return false;
  if (type != kReadLock && type != kWriteLock) {
    mType = kNoLock;
    return IsLockedAs(type);
  }
  GBuffer file = mPath.GetNativePath().ToUTF8();
  int flags = (type == kReadLock ? O_RDONLY : O_WRONLY) | O_CREAT | O_CLOEXEC | O_NOCTTY;
  int fd;
  while ((fd = open(file.CStr(), flags, 0666)) < 0 && errno == EINTR) {
  }
  if (fd < 0) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG) throw GSimpleException(kCouldNotLock);
    // A lock file that this user may not open stays closed to him: only contention is
    // worth a retry, so this is an error and not "locked by someone else".
    throw GCustomException(kLockFileError, mPath.GetNativePath());
  }
  int result;
  while ((result = flock(fd, (type == kReadLock ? LOCK_SH : LOCK_EX) | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) return false;
    throw GCustomException(kLockFileError, mPath.GetNativePath());
  }
  mDescriptor = fd;
  mType = type;
  return IsLockedAs(type);
}

bool PPosixLockFileImp::Unlock() {
  if (mType != kReadLock && mType != kWriteLock) return false;
  bool closed = close(mDescriptor) == 0;
  // The descriptor is gone even when close reports an error; it must not be closed twice.
  mDescriptor = -1;
  mType = kNoLock;
  return closed;
}
