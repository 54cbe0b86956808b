#include "libprocessmgr/GQXLPMAskerThreads.h"

#include <system_error>
#include <utility>

GQXLPMAskerThreads::~GQXLPMAskerThreads() {
  {
    std::lock_guard<std::mutex> hold(mLock);
    mStopping = true;
  }
  mWork.notify_all();
  for (std::thread& thread : mThreads)
    if (thread.joinable()) thread.join();
}

GQXLPMAskerThreads& GQXLPMAskerThreads::Get() {
  static GQXLPMAskerThreads threads;
  return threads;
}

bool GQXLPMAskerThreads::Run(std::function<void()> task) {
  std::unique_lock<std::mutex> hold(mLock);
  if (mStopping) return false;
  // Every task queued has a waiting thread of its own (or a new one on its way): a task queued
  // behind one that is running could wait for a processor that does not answer.
  if (static_cast<size_t>(mWaiting) > mTasks.size()) {
    mTasks.push_back(std::move(task));
    hold.unlock();
    mWork.notify_one();
    return true;
  }
  mTasks.push_back(std::move(task));
  try {
    mThreads.emplace_back(&GQXLPMAskerThreads::Serve, this);
  } catch (const std::system_error&) {
    mTasks.pop_back();
    return false;
  }
  return true;
}

int GQXLPMAskerThreads::ThreadCount() const {
  std::lock_guard<std::mutex> hold(mLock);
  return static_cast<int>(mThreads.size());
}

int GQXLPMAskerThreads::WaitingCount() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mWaiting;
}

void GQXLPMAskerThreads::Serve() {
  std::unique_lock<std::mutex> hold(mLock);
  for (;;) {
    if (mTasks.empty()) {
      ++mWaiting;
      mWork.wait(hold, [this] { return mStopping || !mTasks.empty(); });
      --mWaiting;
    }
    if (mTasks.empty()) return;
    std::function<void()> task = std::move(mTasks.front());
    mTasks.pop_front();
    hold.unlock();
    task();
    task = nullptr;
    hold.lock();
  }
}
