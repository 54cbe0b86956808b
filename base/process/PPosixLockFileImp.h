#pragma once

#include "base/path/GPathName.h"
#include "base/process/GLockFile.h"

// A lock file held with flock: shared for a read lock, exclusive for a write lock, never
// blocking. The descriptor is closed on exec, so a started program does not inherit the lock.
class PPosixLockFileImp : public GLockFile {
 public:
  explicit PPosixLockFileImp(const GPathName& path);
  ~PPosixLockFileImp() override;

  bool Lock(int type) override;
  bool Unlock() override;
  bool IsLockedAs(int type) const override { return mType == type; }
  const GPathName& GetPath() const override { return mPath; }

 private:
  GPathName mPath;
  int mType;
  int mDescriptor;  // -1 when none
};
