#pragma once

#include "base/process/GProcessServices.h"

// Process facts from /proc: a process's name is the file name of its executable; zombies count
// as ended; threads are not processes.
class PPosixProcessServicesImp : public GProcessServices {
 public:
  uint32_t GetTotalPhysicalMemory() override;
  uint32_t GetAvailablePhysicalMemory() override;
  uint32_t GetFreePhysicalMemory() override;
  void FindProcessIDs(const GString& name, GTable<int>& ids, bool currentUser) override;
  void ListProcessNames(GTable<GString>& names, bool currentUser) override;
  int GetCurrentProcessID() override;
  bool IsProcessRunning(int processID) override;
  bool IsProcessStopped(int processID) override;
  GPathName GetApplicationPath() override;

 private:
  // Calls visit(pid, executable name) for every live process that can be looked at.
  template <class Visit>
  void ForEachProcess(bool currentUser, Visit visit);
};
