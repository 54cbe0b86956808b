#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/error/GThrowHelpers.h"
#include "base/file/GFile.h"
#include "base/file/PPosixDurability.h"
#include "base/file/PPosixSupport.h"
#include "base/file/PPosixWriteAll.h"
#include "base/string/GBuffer.h"

void PPosixFileImp::OpenHandle(int mode) {
  GBuffer native = PPosixNativeBytes(GetPath());
  int flags = O_CLOEXEC;
  if ((mode & GFile::kRead) && (mode & GFile::kWrite)) {
    flags |= O_RDWR;
  } else if (mode & GFile::kWrite) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  if (mode & (GFile::kCreate | GFile::kTruncate)) flags |= O_CREAT;
  if (mode & GFile::kWriteThrough) flags |= O_DSYNC;

  int fd;
  do {
    fd = open(native.CStr(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowErrno(errno);

  int err = 0;
  struct stat status;
  if (fstat(fd, &status) != 0) {
    err = errno;
  } else if (S_ISDIR(status.st_mode)) {
    err = EISDIR;  // a folder is not a file, as on the systems whose open refuses it
  } else {
    bool exclusive = (mode & GFile::kWrite) && !(mode & GFile::kShareWrite);
    if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      err = errno;
    } else if ((mode & GFile::kTruncate) && ftruncate(fd, 0) != 0) {
      // Emptied only once the lock is held, so a file someone else holds is never cut short.
      err = errno;
    }
  }
  if (err != 0) {
    close(fd);
    ThrowErrno(err);
  }
  CloseHandle();
  mHandle = fd;
}

void PPosixFileImp::CloseHandle() {
  if (mHandle < 0) return;
  int fd = mHandle;
  mHandle = -1;
  // The descriptor is gone after close whatever it reports; EINTR must not lead to a retry.
  if (close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void PPosixFileImp::SyncHandlePosition() {
  int64_t wanted = GetCachedPosition();
  off_t current = lseek(mHandle, 0, SEEK_CUR);
  if (current < 0) ThrowErrno(errno);
  if (current != wanted && lseek(mHandle, wanted, SEEK_SET) < 0) ThrowErrno(errno);
}

int64_t PPosixFileImp::GetHandlePosition() {
  off_t current = lseek(mHandle, 0, SEEK_CUR);
  if (current < 0) ThrowErrno(errno);
  return current;
}

int PPosixFileImp::ReadHandle(GBuffer& buffer, int n) {
  char* data = buffer.Prepare(n);
  int total = 0;
  while (total < n) {
    ssize_t got = read(mHandle, data + total, static_cast<size_t>(n - total));
    if (got < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      buffer.SetLength(0);
      ThrowErrno(err);
    }
    if (got == 0) break;
    total += static_cast<int>(got);
  }
  buffer.SetLength(total);
  return total;
}

void PPosixFileImp::WriteHandle(const GBuffer& buffer) {
  int err = PPosixWriteAll(mHandle, buffer.Data(), static_cast<size_t>(buffer.Length()));
  if (err != 0) ThrowErrno(err);
}

int64_t PPosixFileImp::GetHandleSize() {
  struct stat status;
  if (fstat(mHandle, &status) != 0) ThrowErrno(errno);
  return status.st_size;
}

void PPosixFileImp::SyncHandle() {
  const int err = PPosixSyncFile(mHandle);
  if (err != 0) ThrowErrno(err);
}

int64_t PPosixFileImp::GetPathSize(const GPathName& path) {
  GBuffer native = PPosixNativeBytes(path);
  struct stat status;
  if (stat(native.CStr(), &status) == 0) return status.st_size;
  if (errno == ENOENT || errno == ENOTDIR) return -1;
  ThrowErrno(errno);
}
