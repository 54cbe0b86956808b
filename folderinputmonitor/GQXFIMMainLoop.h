#pragma once

#include "server/GQXCLoopTimer.h"
#include "server/GQXCMainLoop.h"

class GQXCgSoapServerBase;

// The folder input monitor's main loop: every pass runs one queued request, and every 50 tick
// sleeps in time (once a second at the default sleep of 20 ms) a pass over the input folders; the
// first comes 50 tick sleeps after the start. Events of the watched folders wake the loop and run
// a pass over the input folders at once, so a new file is reported as soon as it is there; files
// only taken away are listed a moment after the first of them, all at once. It
// owns the process's SOAP server and announces it to the watchdog once it listens.
class GQXFIMMainLoop : public GQXCMainLoop {
 public:
  static constexpr int kTicksPerPass = 50;

  explicit GQXFIMMainLoop(int sleepMilliseconds);
  ~GQXFIMMainLoop() override;

  void Tick() override;
  void OnStart() override;
  void OnStop() override;

  GQXCgSoapServerBase* GetServer() const { return mServer; }

 private:
  GQXCgSoapServerBase* mServer;
  GQXCLoopTimer mFolderPass;
  // When a folder's held removals are due to be listed (GQXFIMClock), -1 for none.
  double mHoldEnd = -1.0;
};

// The running loop, for the queued Quit; null when none runs.
GQXFIMMainLoop* GetFolderInputMonitorLoop();
