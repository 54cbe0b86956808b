#pragma once

#include "server/GQXCMainLoop.h"

class GQXCLoopClock;
class GQXCLSoapServer;
class GString;

// The cleaner's main loop: every 2 ms, under the process lock, one queued request; once an hour
// (the first an hour after it was made) it queues a full clean pass and then an update check. It
// owns the cleaner's SOAP server and announces the service once the server runs.
class GQXCLApplication : public GQXCMainLoop {
 public:
  static constexpr int kTickSleep = 2;
  static constexpr double kHourlySeconds = 3600.0;

  // The hour is measured on the clock (not owned; the system's by default), which a test moves.
  explicit GQXCLApplication(GQXCLoopClock* hourClock = nullptr);
  ~GQXCLApplication() override;

  void Tick() override;
  void OnStart() override;
  void OnStop() override;

  int GetPort() const;

 private:
  GQXCLSoapServer* mServer;
  GQXCLoopClock* mHourClock;
  double mHourStart;
};

// The process's application object (owned; the setter deletes the previous one).
GQXCLApplication* GetCleanerApplication();
void SetCleanerApplication(GQXCLApplication* application);

// DumpDebugInfo: "CleanerStatusInfo.log" and "CleanerDebugInfo.log" in the folder; never raises.
void GQXCLDumpDebugInfo(const GString& folder, int triState);
