#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

// Does the items given to it one after the other, in the order they were given, on a thread of
// its own, so that the main loop never waits for a slow call or a disk. The work function runs
// only on that thread.
template <typename Item>
class GQXEWorker {
 public:
  // finishAtEnd: the destructor does what is still queued before it returns (true), or leaves it
  // undone (false) and waits only for the item at hand.
  GQXEWorker(std::function<void(const Item&)> work, bool finishAtEnd)
      : mWork(std::move(work)), mFinishAtEnd(finishAtEnd), mThread([this] { Run(); }) {}
  ~GQXEWorker() {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mStop = true;
    }
    mChanged.notify_all();
    mThread.join();
  }
  GQXEWorker(const GQXEWorker&) = delete;
  GQXEWorker& operator=(const GQXEWorker&) = delete;

  void Post(Item item) {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mItems.push_back(std::move(item));
    }
    mChanged.notify_all();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> hold(mLock);
    for (;;) {
      mChanged.wait(hold, [this] { return mStop || !mItems.empty(); });
      if (mStop && (!mFinishAtEnd || mItems.empty())) return;
      const Item next = std::move(mItems.front());
      mItems.pop_front();
      hold.unlock();
      mWork(next);
      hold.lock();
    }
  }

  const std::function<void(const Item&)> mWork;
  const bool mFinishAtEnd;
  std::mutex mLock;
  std::condition_variable mChanged;
  std::deque<Item> mItems;
  bool mStop = false;
  // Last: the thread starts once everything it uses is made.
  std::thread mThread;
};
