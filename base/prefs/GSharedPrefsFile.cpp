#include "base/prefs/GSharedPrefsFile.h"

#include <memory>

#include "base/prefs/GPrefsFileAccess.h"
#include "base/process/GLockFile.h"
#include "base/system/GSystem.h"

namespace {
// Holds the lock file for one whole Load or Save. Unlike GLockFileGuard it pauses only after a
// refused attempt, so that an uncontended load or save costs no sleep.
class LockScope {
 public:
  LockScope(const GPathName& path, int type) : mLockFile(GLockFile::Create(path)) {
    while (!mLockFile->Lock(type)) GSystem::Sleep(GSharedPrefsFile::kLockRetryMilliseconds);
  }
  ~LockScope() { mLockFile->Unlock(); }
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;

 private:
  std::unique_ptr<GLockFile> mLockFile;
};
}  // namespace

GSharedPrefsFile::GSharedPrefsFile(const GPathName& path, GEncoding* encoding, bool ownerOnly)
    : GPrefsFile(path, encoding, ownerOnly, NoLoad()) {
  LoadQuietly();
}

GSharedPrefsFile::~GSharedPrefsFile() = default;

GPathName GSharedPrefsFile::GetLockPath() const {
  GPathName lock(GetPath());
  lock.SetExtension(GStringConcat(GetPath().GetExtension(), GString("lock")));
  return lock;
}

void GSharedPrefsFile::Load() {
  if (!PrepareLoad()) return;
  LockScope lock(GetLockPath(), GLockFile::kReadLock);
  ReadFile();
}

void GSharedPrefsFile::Save() {
  if (!mModified) return;
  // The lock file lies beside the preference file, so a first save needs the folder first.
  GPrefsFileAccess::CreateParentFolder(GetPath());
  {
    LockScope lock(GetLockPath(), GLockFile::kWriteLock);
    WriteFile();
  }
  mModified = false;
}
