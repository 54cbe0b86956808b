#pragma once

#include "server/GQXCDebugDump.h"

// The folder input monitor's DumpDebugInfo: "InputMonitorDebugInfo.log", and a block of the
// monitor's state appended to "InputMonitorStatusInfo.log". Never raises.
class GQXFIMDumpDebugInfo : public GQXCDebugDump {
 public:
  GQXFIMDumpDebugInfo();

 protected:
  void WriteStatus(GQXCDumpStream& out) override;
};

// Runs the dump into the folder with the file-logging tri-state (0 off, 1 unchanged, 2 on).
void DumpFolderInputMonitor(const GString& folder, int triState);
