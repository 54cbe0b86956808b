#include "base/process/GLockFileGuard.h"

#include <memory>

#include "base/process/GLockFile.h"
#include "base/system/GSystem.h"

GLockFileGuard::GLockFileGuard(const GPathName& path, int type, bool wait) : mLocked(false), mLockFile(nullptr) {
  std::unique_ptr<GLockFile> lockFile(GLockFile::Create(path));
  mLockFile = lockFile.get();
  mLocked = HasLock(type);
  // Only a read or a write lock can ever be obtained; waiting for another type would never end.
  if (!wait || (type != GLockFile::kReadLock && type != GLockFile::kWriteLock)) {
    mLocked = mLockFile->Lock(type);
  } else {
    for (;;) {
      mLocked = mLockFile->Lock(type);
      GSystem::Sleep(kPollMilliseconds);
      if (mLocked) break;
    }
  }
  lockFile.release();
}

GLockFileGuard::~GLockFileGuard() {
  if (mLocked) mLockFile->Unlock();
  delete mLockFile;
}

bool GLockFileGuard::HasLock(int type) const {
  return mLockFile->IsLockedAs(type) || (type == GLockFile::kReadLock && mLockFile->IsLockedAs(GLockFile::kWriteLock));
}
