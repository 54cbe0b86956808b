/*
 * Uses flock as a count of users: an exclusive lock that is granted without waiting proves that no
 * other open file holds a lock on it. OpenUser asks this on the way in to tell a fresh file from
 * one in use, CloseUser on the way out to tell whether it was the last user. Both answers hold
 * only while the caller has a Guard, which keeps other processes from opening or closing users in
 * between.
 */
#include "base/ipc/PPosixIPCFile.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/error/GCustomException.h"
#include "base/error/PWin32SystemException.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

int PPosixIPCFile::Flock(int file, int operation) {
  int result;
  do {
    result = flock(file, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

PPosixIPCFile::Guard::Guard(const GBuffer& root) : mFile(-1) {
  std::string path(root.Data(), root.Length());
  path += "/.guard";
  mFile = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (mFile < 0) ThrowSystemError(errno);
  if (Flock(mFile, LOCK_EX) != 0) {
    int err = errno;
    close(mFile);
    ThrowSystemError(err);
  }
}

// There is no explicit unlock: the flock ends when the open file is closed.
PPosixIPCFile::Guard::~Guard() { close(mFile); }

int PPosixIPCFile::OpenUser(const char* path, bool create, bool& fresh) {
  fresh = false;
  int file = open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
  if (file < 0) return -1;
  if (Flock(file, LOCK_EX | LOCK_NB) == 0) {
    fresh = true;
    if (!create) {
      unlink(path);
      close(file);
      // Set after unlink and close, since either may change errno.
      errno = ENOENT;
      return -1;
    }
  } else if (errno != EWOULDBLOCK) {
    int err = errno;
    close(file);
    errno = err;
    return -1;
  }
  // Under the guard nobody else takes an exclusive lock, so this never waits; turning an
  // exclusive lock into a shared one is safe for the same reason.
  if (Flock(file, LOCK_SH | LOCK_NB) != 0) {
    int err = errno;
    close(file);
    errno = err;
    return -1;
  }
  return file;
}

bool PPosixIPCFile::CloseUser(int file, const char* path, const char* otherPath) {
  // This replaces the file's own shared lock, so only the locks of other users can make it fail.
  if (Flock(file, LOCK_EX | LOCK_NB) == 0) {
    unlink(path);
    if (otherPath != nullptr) unlink(otherPath);
  }
  return close(file) == 0;
}

void PPosixIPCFile::CloseInherited(int file) {
  // LOCK_UN here would drop the lock for the parent too, as both descriptors refer to one open
  // file; closing this copy leaves it held.
  if (file >= 0) close(file);
}

void PPosixIPCFile::ThrowSystemError(int err) {
  GString text;
  GWin32SystemText(GWin32ErrorFromErrno(err), text);
  PWin32SystemException::RemoveTrailingLineEnd(text);
  if (text.IsEmpty()) text = GString(err);
  throw GCustomException(GException::kGeneralError, text);
}
