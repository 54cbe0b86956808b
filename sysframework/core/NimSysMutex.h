#pragma once

namespace NimSys {
// The lock behind a Mutex.
class MutexImp {
 public:
  virtual ~MutexImp() = default;
  virtual void Lock() = 0;
  // True when the calling thread held the lock and released it.
  virtual bool Unlock() = 0;
};

// The platform's implementation of a mutex.
MutexImp* CreateMutexImp();

// A lock between threads of one process. It is recursive: the thread that holds it may lock it
// again and must unlock it as often. Lock waits without a time limit.
class Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() { mImp->Lock(); }
  bool Unlock() { return mImp->Unlock(); }

 private:
  MutexImp* mImp;
};
}  // namespace NimSys
