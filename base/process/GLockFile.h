#pragma once

class GPathName;

// A lock that cooperating processes take on a shared lock file before they read or write the
// file it guards: any number of read locks, or one write lock. The lock is held by the open lock
// file itself, so it ends with the object or the process. The lock file is created when missing
// and never deleted. One object belongs to one thread; it excludes other objects and processes.
class GLockFile {
 public:
  static constexpr int kNoLock = 0;
  static constexpr int kReadLock = 1;
  static constexpr int kWriteLock = 2;

  GLockFile() = default;
  GLockFile(const GLockFile&) = delete;
  GLockFile& operator=(const GLockFile&) = delete;
  virtual ~GLockFile() = default;

  // The platform's lock file for the path.
  static GLockFile* Create(const GPathName& path);

  // One attempt, without waiting. False when the object holds a lock already or another holder
  // excludes this one now. Raises GSimpleException 40092 when the lock file's folder does not
  // exist and GCustomException 40094, with the path, for any other failure (a lock file this user
  // may not open among them). Another type than read or write holds nothing.
  virtual bool Lock(int type) = 0;
  // False when nothing was held.
  virtual bool Unlock() = 0;
  virtual bool IsLockedAs(int type) const = 0;
  virtual const GPathName& GetPath() const = 0;
};
