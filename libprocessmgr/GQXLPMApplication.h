#pragma once

#include "server/GQXCMainLoop.h"
#include "libprocessmgr/GQXLPMServiceUpdateListener.h"

class GQXLPMSoapServer;
class GString;

// The library process manager's main loop: every 10 ms, under the process lock, one queued
// request and then the process manager's pending tasks. It owns the GQXLPM server and announces
// the service once the server runs. The process-wide objects (locator, proxy manager, activation
// queue, running services, process manager) are the entry point's.
class GQXLPMApplication : public GQXCMainLoop {
 public:
  static constexpr int kTickSleep = 10;
  // At most this many queued requests run in one pass.
  static constexpr int kRequestsPerPass = 64;

  GQXLPMApplication();
  ~GQXLPMApplication() override;

  void Tick() override;
  void OnStart() override;
  void OnStop() override;

  int GetPort() const;

 private:
  GQXLPMSoapServer* mServer;
  GQXLPMServiceUpdateListener mListener;
};

GQXLPMApplication* GetLibProcessMgrApplication();
// Owned; the setter deletes the one it replaces.
void SetLibProcessMgrApplication(GQXLPMApplication* application);

// DumpDebugInfo: "LibProcessManagerStatusInfo.log" (appended) and "LibProcessManagerDebugInfo.log"
// in the folder; never raises and writes no "SupportInfo.log".
void GQXLPMDumpDebugInfo(const GString& folder, int triState);
