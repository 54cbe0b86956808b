#pragma once

#include "server/GQXCMainLoop.h"

class GQXCgSoapServerBase;
class GString;

// The logger's main loop: every 10 ms, under the process lock, one queued request. It owns the
// logger's SOAP server (service "Logger", no instance id). Once the server runs it announces the
// service and drains the central log's back-up files into the logger's own intake.
class GQXLogRunner : public GQXCMainLoop {
 public:
  static constexpr int kTickSleep = 10;

  GQXLogRunner();
  ~GQXLogRunner() override;

  void Tick() override;
  void OnStart() override;
  void OnStop() override;

  int GetPort() const;

 private:
  GQXCgSoapServerBase* mServer;
};

// The process's runner (owned; the setter deletes the previous one).
GQXLogRunner* GetLogRunner();
void SetLogRunner(GQXLogRunner* runner);

// The logger's debug and status dump ("LoggerDebugInfo.log", "LoggerStatusInfo.log"); never raises.
void GQXLogDumpDebugInfo(const GString& folder, int triState);
