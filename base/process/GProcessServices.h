#pragma once

#include <cstdint>

class GPathName;
class GString;
template <class T>
class GTable;

// What the system asks about processes: the machine's memory, the running processes by name,
// whether a process still runs, and the running program's file. One object per process,
// installed by the library start-up (PPosixProcessServicesImp); it keeps no state and may be
// called from any thread.
class GProcessServices {
 public:
  GProcessServices() = default;
  GProcessServices(const GProcessServices&) = delete;
  GProcessServices& operator=(const GProcessServices&) = delete;
  virtual ~GProcessServices() = default;

  // Bytes, as 32-bit figures that stop at 0xFFFFFFFF when the machine has more.
  virtual uint32_t GetTotalPhysicalMemory() = 0;
  virtual uint32_t GetAvailablePhysicalMemory() = 0;
  virtual uint32_t GetFreePhysicalMemory() = 0;
  // Processes whose executable's file name equals the name exactly (case matters); with the
  // current-user flag only the processes of this user. The table is emptied first. Processes
  // that cannot be looked at, and ended ones, are skipped.
  virtual void FindProcessIDs(const GString& name, GTable<int>& ids, bool currentUser) = 0;
  virtual void ListProcessNames(GTable<GString>& names, bool currentUser) = 0;
  virtual int GetCurrentProcessID() = 0;
  // False for an ended process, also one that has ended but was not yet waited for.
  virtual bool IsProcessRunning(int processID) = 0;
  // True while the process is stopped by a signal or a debugger: it answers nothing until it is
  // continued, which may be never. False for a process that runs, sleeps or does not exist.
  virtual bool IsProcessStopped(int) { return false; }
  virtual GPathName GetApplicationPath() = 0;

  // A 64-bit byte count as the 32-bit figure of the memory queries.
  static uint32_t SaturateTo32Bits(uint64_t bytes) { return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(bytes); }
};

GProcessServices* GGetProcessServices();
// Installs the object (or none) and deletes the one installed before.
void GSetProcessServices(GProcessServices* services);
