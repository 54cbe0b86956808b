#pragma once

#include <atomic>

#include "base/container/GTable.h"

class GCriticalSection;
class GQXCLoopClock;
class GQXCServer;

// The main loop of every server process. The process's application object derives from it,
// adds its SOAP servers in the order they are to start, supplies the work of one pass (Tick) and
// calls Run once everything is built. Run starts the servers under the process lock, ticks until
// a quit is requested, emitting the repeater signals 100 and 101 at most once a second (101
// raises on the main thread what a server's threads parked), and stops the started servers in
// reverse order. Between passes the loop sleeps until there is work: a request queued for the
// main thread, a wake from a connection thread (GQXCScheduler::WakeMainThread), the time a pass
// asked for (WakeBy, GQXCLoopTimer) or the next second's signals; while requests wait it passes
// again at once. With the lock flag set (the default) each pass runs under the process lock,
// which connection threads take whenever they touch the process's state.
class GQXCMainLoop {
 public:
  static constexpr int kDefaultTickSleep = 20;

  GQXCMainLoop();
  GQXCMainLoop(const GQXCMainLoop&) = delete;
  GQXCMainLoop& operator=(const GQXCMainLoop&) = delete;
  // Deletes the servers, last first.
  virtual ~GQXCMainLoop();

  // The work of one pass.
  virtual void Tick() = 0;
  virtual void OnStart();
  virtual void OnStop();
  virtual bool IsQuitRequested();
  // Raises what a server's Start raised (the servers started before it stay started) and what
  // Tick raised (after the started servers were stopped).
  virtual void Run();

  // Takes ownership of the server.
  void AddServer(GQXCServer* server);
  // Sets the quit flag; the loop sees it at the next pass.
  void RequestQuit();
  void StartServers();
  // Stops the started servers, last started first; exceptions of Stop are swallowed.
  void StopServers();

  // The clock the loop reads and sleeps on, not owned; null sets the system's clock back.
  void SetClock(GQXCLoopClock* clock);
  // The loop's clock, in seconds.
  double Now();
  // Called from a pass: the next pass comes no later than this time on the loop's clock.
  void WakeBy(double time);
  // Called from a pass: the next pass comes at once (the pass left work for the next).
  void PassAgain();
  void SetTickSleep(int milliseconds) { mTickSleep = milliseconds; }
  int GetTickSleep() const { return mTickSleep; }
  // With the flag clear the passes run without the process lock: the process takes it itself
  // around the work that touches shared state (the library processor runs its jobs unlocked).
  void SetLockFlag(bool lock) { mLockFlag = lock; }
  bool GetLockFlag() const { return mLockFlag; }
  int GetStartedCount() const { return mStartedCount; }

 private:
  bool Pass(double& lastRepeat);
  void WaitForWork(double lastRepeat);
  void GiveBackFreedMemory();

  GQXCLoopClock* mClock;
  int mTickSleep;
  double mWakeBy;
  bool mPassAgain;
  bool mLockFlag;
  std::atomic<bool> mQuitFlag;
  GTable<GQXCServer*> mServers;
  int mStartedCount;
  // Passes since freed memory was last given back to the system, and when that was.
  int mPassesSinceTrim = 0;
  double mLastTrim = -1.0;
};

// The process's one global lock: the lock of the frame's process globals, recursive, never a
// second one.
GCriticalSection& GetProcessCriticalSection();
