#pragma once

class GLockFile;
class GPathName;

// Holds a lock on a lock file for its own lifetime. With the wait flag it retries every 150 ms
// while other holders exclude it, until it gets the lock; errors other than contention (a
// missing folder, a lock file this user may not open) raise at once (see GLockFile::Lock).
class GLockFileGuard {
 public:
  static constexpr int kPollMilliseconds = 150;

  GLockFileGuard(const GPathName& path, int type, bool wait);
  ~GLockFileGuard();
  GLockFileGuard(const GLockFileGuard&) = delete;
  GLockFileGuard& operator=(const GLockFileGuard&) = delete;

  // Whether the constructor obtained the lock.
  bool IsLocked() const { return mLocked; }
  // A write lock counts as a read lock too.
  bool HasLock(int type) const;

 private:
  bool mLocked;
  GLockFile* mLockFile;
};
