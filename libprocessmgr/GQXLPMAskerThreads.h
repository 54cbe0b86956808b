#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The threads on which the manager asks processors: a question to several processors asks each
// on a thread of its own, and the background pass asks the silent ones away from the main thread.
// A thread is kept once its question is answered and takes the next one, so that a burst of jobs
// starts no thread per question. A question never waits for a thread that is busy with another
// (a stopped processor holds up only the thread that asks it): when no kept thread waits, a new
// one is started and kept as well.
class GQXLPMAskerThreads {
 public:
  GQXLPMAskerThreads() = default;
  GQXLPMAskerThreads(const GQXLPMAskerThreads&) = delete;
  GQXLPMAskerThreads& operator=(const GQXLPMAskerThreads&) = delete;
  // Waits for the questions still running; every one of them has a bounded wait.
  ~GQXLPMAskerThreads();

  // The process's threads.
  static GQXLPMAskerThreads& Get();

  // Runs the task on a waiting thread, or on a new one when none waits; false (the task not run)
  // when no thread could be had.
  bool Run(std::function<void()> task);
  // The threads started so far, each kept, and those of them waiting for a task.
  int ThreadCount() const;
  int WaitingCount() const;

 private:
  void Serve();

  mutable std::mutex mLock;
  std::condition_variable mWork;
  std::deque<std::function<void()>> mTasks;
  std::vector<std::thread> mThreads;
  // Threads waiting for a task.
  int mWaiting = 0;
  bool mStopping = false;
};
