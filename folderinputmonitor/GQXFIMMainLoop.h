#pragma once

#include "server/GQXCMainLoop.h"

class GQXCgSoapServerBase;

// The folder input monitor's main loop: every tick runs one queued request, and every 50 ticks
// (about once a second at the default sleep of 20 ms) a pass over the input folders; the first
// pass comes in the 51st tick. It owns the process's SOAP server and announces it to the
// watchdog once it listens.
class GQXFIMMainLoop : public GQXCMainLoop {
 public:
  static constexpr int kTicksPerPass = 50;

  explicit GQXFIMMainLoop(int sleepMilliseconds);
  ~GQXFIMMainLoop() override;

  void Tick() override;
  void OnStart() override;
  void OnStop() override;

  int GetTickCounter() const { return mTickCounter; }
  GQXCgSoapServerBase* GetServer() const { return mServer; }

 private:
  GQXCgSoapServerBase* mServer;
  int mTickCounter;
};

// The running loop, for the queued Quit; null when none runs.
GQXFIMMainLoop* GetFolderInputMonitorLoop();
