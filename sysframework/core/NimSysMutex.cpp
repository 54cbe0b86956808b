#include "sysframework/core/NimSysMutex.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace NimSys {
namespace {
// A recursive mutex that knows its owner, so that an unlock by a thread that does not hold it
// answers false instead of corrupting the lock.
class MutexImpStd : public MutexImp {
 public:
  void Lock() override {
    mMutex.lock();
    mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    ++mDepth;
  }

  bool Unlock() override {
    if (mOwner.load(std::memory_order_relaxed) != std::this_thread::get_id()) return false;
    if (--mDepth == 0) mOwner.store(std::thread::id(), std::memory_order_relaxed);
    mMutex.unlock();
    return true;
  }

 private:
  std::recursive_mutex mMutex;
  std::atomic<std::thread::id> mOwner{std::thread::id()};
  int mDepth = 0;  // touched by the owner only
};
}  // namespace

MutexImp* CreateMutexImp() { return new MutexImpStd(); }

Mutex::Mutex() : mImp(CreateMutexImp()) {}

Mutex::~Mutex() { delete mImp; }
}  // namespace NimSys
