/*
 * Supplies the monitor's part of a debug dump: the base class runs the dump, and the status block
 * comes from the monitor core.
 */
#include "folderinputmonitor/GQXFIMDumpDebugInfo.h"

#include "folderinputmonitor/GQXFIMMonitorImp.h"
#include "server/GQXCDumpStream.h"

GQXFIMDumpDebugInfo::GQXFIMDumpDebugInfo() : GQXCDebugDump("InputMonitor", "GQXFIM") {}

void GQXFIMDumpDebugInfo::WriteStatus(GQXCDumpStream& out) {
  if (GQXFIMMonitorImp* monitor = GetMonitorImp()) {
    monitor->Dump(out);
  } else {
    // Without a monitor the block keeps its heading and shows address 0.
    out << "\nGQXFIMMonitorImp\n------------------\nAddress = 0\n";
  }
}

void DumpFolderInputMonitor(const GString& folder, int triState) {
  GQXFIMDumpDebugInfo dump;
  dump.Dump(folder, triState);
}
