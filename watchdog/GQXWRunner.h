#pragma once

#include "server/GQXCLoopTimer.h"
#include "server/GQXCMainLoop.h"

// The watchdog's main loop: runs one queued served request per pass and the process check every
// 250 tick sleeps of 2 ms in time (half a second), until the finished test holds. It owns the
// scheduler's activation queue and the process monitor (process-wide singletons) and the
// watchdog's SOAP server. The service form derives from it with its own finished test.
class GQXWRunner : public GQXCMainLoop {
 public:
  static constexpr int kCheckEveryTicks = 250;
  static constexpr unsigned kQueueCapacity = 2000;
  static constexpr int kSleepMilliseconds = 2;

  // Builds the queue, the process monitor (which builds the process table and adopts running
  // processes) and the SOAP server. A GException clears the singletons built and passes on.
  GQXWRunner();
  // Tells the monitors the status Quit, then deletes the process monitor and the queue.
  ~GQXWRunner() override;

  void Tick() override;
  bool IsQuitRequested() override;
  // The finished test: true once the process monitor has quit and no watched process is left.
  virtual bool IsFinished();

  int GetCheckCount() const { return mCheckCount; }

 private:
  GQXCLoopTimer mProcessCheck;
  int mCheckCount;
};

// The process's runner (null before it is installed); installing deletes the previous one.
GQXWRunner* GetWatchdogRunner();
void SetWatchdogRunner(GQXWRunner* runner);

// The runner's construction, tick and finished test under their plain names.
GQXWRunner* CreateWatchdogRunner();
void WatchdogTick();
bool IsWatchdogFinished();
